#pragma once

#include <jsapi.h>

#include <string>

namespace Platform::Js {

// A script value as Platform::Mismatch describes what it found: a string quoted, a number or a
// boolean as written, null, undefined, and the kind of anything else ("an array", "a
// function", "an object", "a symbol", "a bigint"). Leaves no exception pending.
std::string DescribeFound(JSContext* cx, JS::HandleValue value);

}  // namespace Platform::Js
