#include "config/runtime/json_read.h"

namespace cfg::json {

using simdjson::dom::element;
using simdjson::dom::element_type;

const char* KindName(const element& value) {
    switch (value.type()) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return "a number";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "a boolean";
        case element_type::NULL_VALUE:
            return "null";
    }
    return "an unknown value";
}

void FailKind(const char* expected, const element& value) {
    throw SerializationException(std::string("expected ") + expected + ", found " +
                                 KindName(value));
}

namespace {

[[noreturn]] void FailTypeMember(std::string problem) {
    SerializationException error(std::move(problem));
    error.AddKey("$type");
    throw error;
}

}  // namespace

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
        FailTypeMember(std::string("expected ") + expected + ", found " + KindName(type));
    }
    return name;
}

void FailTypeName(std::string_view found, const char* expected) {
    FailTypeMember(std::string("expected ") + expected + ", found \"" + std::string(found) + "\"");
}

}  // namespace cfg::json
