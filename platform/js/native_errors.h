#pragma once

#include <jsapi.h>

#include <string_view>

namespace Platform::Js {

// Script exceptions raised from C++ code running under a script call (natives, conversions).
// Each sets the pending exception and returns false, so a native can `return Throw...(...)`.
bool ThrowError(JSContext* cx, std::string_view message);
bool ThrowTypeError(JSContext* cx, std::string_view message);
// TypeError "invalid arguments to <function>: <detail>".
bool ThrowInvalidArguments(JSContext* cx, std::string_view function, std::string_view detail);
// Inside a catch block: the exception being handled as a script exception. A ScriptError
// rethrows the script value it carries (when it belongs to this environment); any other
// exception becomes an Error with its message and a `nativeType` property naming its C++ type.
bool ThrowCurrentException(JSContext* cx);

}  // namespace Platform::Js
