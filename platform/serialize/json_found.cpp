/*
 * Puts a JSON value into words for an error message: containers get a fixed phrase whatever they
 * hold, and scalars other than strings their own JSON text.
 */
#include "platform/serialize/json_found.h"

#include "platform/core/mismatch.h"

namespace Platform::Serialize {

std::string DescribeJson(const simdjson::dom::element& value) {
    switch (value.type()) {
        case simdjson::dom::element_type::STRING:
            return FoundText(value.get_string().value());
        case simdjson::dom::element_type::ARRAY:
            return "an array";
        case simdjson::dom::element_type::OBJECT:
            return "an object";
        default:
            return simdjson::minify(value);
    }
}

}  // namespace Platform::Serialize
