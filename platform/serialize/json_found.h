#pragma once

#include <simdjson.h>

#include <string>

namespace Platform::Serialize {

// A JSON value as Mismatch describes what it found: a string quoted, a number, true, false or
// null as written, "an array", "an object".
std::string DescribeJson(const simdjson::dom::element& value);

}  // namespace Platform::Serialize
