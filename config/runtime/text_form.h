#pragma once

// The text form of field values, shared by the generated ToString and FieldValue::ToString:
// ints in decimal, floats in their shortest round-trip form ("2.5", "10"), "True"/"False",
// enum members by name and other values by number, no value as empty text, "[a,b]" lists and
// beans by their own text form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/runtime/list.h"
#include "config/runtime/record.h"

namespace cfg::text {

void Append(std::string& out, int32_t value);
void Append(std::string& out, float value);
void Append(std::string& out, bool value);
void Append(std::string& out, std::string_view value);
// An enum value: `name` when it is a member's, else the number.
void AppendEnum(std::string& out, int32_t value, std::string_view name);

// Every generated enumeration has an `EnumName` found by argument-dependent lookup.
template <class E>
requires std::is_enum_v<E>
void Append(std::string& out, E value) {
    AppendEnum(out, static_cast<int32_t>(value), EnumName(value));
}

template <class T>
void Append(std::string& out, const std::optional<T>& value) {
    if (value) {
        Append(out, *value);
    }
}

// A bean by its own text form; a null element prints as empty text.
template <class R>
requires std::is_base_of_v<Record, R>
void Append(std::string& out, const R* value) {
    if (value) {
        out += value->ToString();
    }
}

template <class T>
void Append(std::string& out, const List<T>& list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        Append(out, list[i]);
    }
    out += ']';
}

// "{ Name1:value1,Name2:value2,}" for the properties `names` and their values, in order.
template <class... Values>
std::string RecordText(const std::array<std::string_view, sizeof...(Values)>& names,
                       const Values&... values) {
    std::string out = "{ ";
    size_t index = 0;
    auto field = [&](const auto& value) {
        out += names[index++];
        out += ':';
        Append(out, value);
        out += ',';
    };
    (field(values), ...);
    out += '}';
    return out;
}

}  // namespace cfg::text
