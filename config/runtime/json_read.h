#pragma once

// Strict reading of JSON values into record fields, used by the generated constructors.
// Kinds are checked before any conversion: a string "2" or `true` is no int, 1 is no bool.

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/runtime/arena.h"
#include "config/runtime/errors.h"
#include "config/runtime/json_members.h"
#include "config/runtime/list.h"
#include "platform/core/checked.h"

namespace cfg::json {

// The serialization error "expected <expected>, found <the value>" (Platform::Mismatch).
[[noreturn]] void FailKind(const char* expected, const simdjson::dom::element& value);

// Element readers: one JSON value to one stored value, inline as they run for every value.
// An int takes any JSON number and cuts it toward zero; a number beyond the 32-bit range
// stores the nearest end of the range (INT32_MIN or INT32_MAX).
inline int32_t ToInt(const simdjson::dom::element& value,
                     const char* expected = "an int (a JSON number)") {
    int64_t integer = 0;
    if (value.get_int64().get(integer) == simdjson::SUCCESS) {
        if (integer > std::numeric_limits<int32_t>::max()) {
            return std::numeric_limits<int32_t>::max();
        }
        if (integer < std::numeric_limits<int32_t>::min()) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(integer);
    }
    // A fraction, or an integer above INT64_MAX (which clamps like any large number).
    double number = 0;
    if (value.get_double().get(number) == simdjson::SUCCESS) {
        return Platform::TruncateToInt(number);
    }
    FailKind(expected, value);
}

// A float beyond the single-precision range stores the infinity of its sign.
inline float ToFloat(const simdjson::dom::element& value,
                     const char* expected = "a float (a JSON number)") {
    double number = 0;
    if (value.get_double().get(number) != simdjson::SUCCESS) {
        FailKind(expected, value);
    }
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        float infinity = std::numeric_limits<float>::infinity();
        return number > 0 ? infinity : -infinity;
    }
    return static_cast<float>(number);
}

inline bool ToBool(const simdjson::dom::element& value) {
    bool result = false;
    if (value.get(result) != simdjson::SUCCESS) {
        FailKind("a bool (JSON true or false)", value);
    }
    return result;
}

// The text of a JSON string, as the document holds it.
inline std::string_view ToText(const simdjson::dom::element& value) {
    std::string_view text;
    if (value.get(text) != simdjson::SUCCESS) {
        FailKind("a string", value);
    }
    return text;
}

// Any integer, member or not, is stored as it is (after the int conversion above).
template <class E>
E ToEnum(const simdjson::dom::element& value, const char* expected) {
    return static_cast<E>(ToInt(value, expected));
}

// Reads required member `index` with `read`; a missing member fails, and a failure inside
// gains the member's key.
template <class Members, class Read>
auto Required(const Members& members, size_t index, const char* expected, Read read) {
    if (!members.present(index)) {
        SerializationException error(std::string("missing, expected ") + expected);
        error.AddKey(members.key(index));
        throw error;
    }
    try {
        return read(members.value(index));
    } catch (SerializationException& error) {
        error.AddKey(members.key(index));
        throw;
    }
}

// Reads an optional number: no value when the member is absent or null.
template <class T, class Members, class Read>
std::optional<T> Optional(const Members& members, size_t index, const char* expected, Read read) {
    if (!members.present(index) || members.value(index).is_null()) {
        return std::nullopt;
    }
    return Required(members, index, expected, read);
}

size_t CountPastTheSaturation(const simdjson::dom::array& array);

// The number of elements of `array`. The parser stores counts of 2^24 - 1 and above as
// 2^24 - 1; only those are counted by walking the array.
inline size_t Count(const simdjson::dom::array& array) {
    constexpr size_t kSaturated = 0xFFFFFF;
    size_t count = array.size();
    return count < kSaturated ? count : CountPastTheSaturation(array);
}

// Calls `store(index, element)` for each element of the JSON array `value`, in order, after
// `begin(count)`; a failure inside gains the element's index.
template <class Begin, class Store>
void ForEachElement(const simdjson::dom::element& value, Begin begin, Store store) {
    simdjson::dom::array array;
    if (value.get(array) != simdjson::SUCCESS) {
        FailKind("a list (a JSON array)", value);
    }
    begin(Count(array));
    size_t index = 0;
    for (simdjson::dom::element element : array) {
        try {
            store(index, element);
        } catch (SerializationException& error) {
            error.AddIndex(index);
            throw;
        }
        ++index;
    }
}

// Reads a JSON array element by element, in order, into a list in `arena`.
template <class T, class Read>
List<T> ToList(const simdjson::dom::element& value, Arena& arena, Read read) {
    T* items = nullptr;
    size_t count = 0;
    ForEachElement(
        value,
        [&](size_t size) {
            items = arena.AllocateArray<T>(size);
            count = size;
        },
        [&](size_t index, const simdjson::dom::element& element) { items[index] = read(element); });
    return List<T>(items, count);
}

// Reads a JSON array of beans, each built in `arena` by `read`, into a list in `arena`.
template <class T, class Read>
RecordList<T> ToRecordList(const simdjson::dom::element& value, Arena& arena, Read read) {
    const T** items = nullptr;
    size_t count = 0;
    ForEachElement(
        value,
        [&](size_t size) {
            items = arena.AllocateArray<const T*>(size);
            count = size;
        },
        [&](size_t index, const simdjson::dom::element& element) { items[index] = read(element); });
    return RecordList<T>(items, count, arena);
}

// The member "$type" of a polymorphic bean's object, as text; fails unless it is a string.
std::string_view TypeName(const simdjson::dom::element& json, const char* expected);
// The serialization error for a "$type" that names no class of the family.
[[noreturn]] void FailTypeName(std::string_view found, const char* expected);

}  // namespace cfg::json
