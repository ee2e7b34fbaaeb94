/*
 * Builds the errors of strict JSON reading and does its rarer steps. An error starts with the
 * problem text; Required and ForEachElement add the key or index as it passes through them.
 */
#include "config/runtime/json_read.h"

#include "platform/core/mismatch.h"
#include "platform/serialize/json_found.h"

namespace cfg::json {

using simdjson::dom::element;

void FailKind(const char* expected, const element& value) {
    throw SerializationException(
        Platform::Mismatch(expected, Platform::Serialize::DescribeJson(value)));
}

namespace {

[[noreturn]] void FailTypeMember(std::string problem) {
    SerializationException error(std::move(problem));
    // TypeName looks the member up without Required, so its key is added here.
    error.AddKey("$type");
    throw error;
}

}  // namespace

// An array of 16777216 elements reports size() 16777215; the walk returns 16777216.
size_t CountPastTheSaturation(const simdjson::dom::array& array) {
    size_t count = 0;
    for ([[maybe_unused]] element element : array) {
        ++count;
    }
    return count;
}

std::string_view TypeName(const element& json, const char* expected) {
    simdjson::dom::object object;
    if (json.get(object) != simdjson::SUCCESS) {
        FailKind("an object", json);
    }
    element type;
    if (object.at_key("$type").get(type) != simdjson::SUCCESS) {
        FailTypeMember(std::string("missing, expected ") + expected);
    }
    std::string_view name;
    if (type.get(name) != simdjson::SUCCESS) {
        FailTypeMember(Platform::Mismatch(expected, Platform::Serialize::DescribeJson(type)));
    }
    // The view points into the parser's document and is valid only as long as that is.
    return name;
}

void FailTypeName(std::string_view found, const char* expected) {
    FailTypeMember(Platform::Mismatch(expected, Platform::FoundText(found)));
}

}  // namespace cfg::json
