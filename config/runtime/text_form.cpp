/*
 * Appends single values to the caller's string without clearing it, so the list and record
 * templates can build their text piece by piece.
 */
#include "config/runtime/text_form.h"

#include <fmt/format.h>

namespace cfg::text {

void Append(std::string& out, int32_t value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void Append(std::string& out, float value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void Append(std::string& out, bool value) {
    out += value ? "True" : "False";
}

void Append(std::string& out, std::string_view value) {
    out += value;
}

void AppendEnum(std::string& out, int32_t value, std::string_view name) {
    // Value 7 with an empty name appends "7".
    if (name.empty()) {
        Append(out, value);
    } else {
        out += name;
    }
}

}  // namespace cfg::text
