#pragma once

#include <jsapi.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Js::Wrap {

// A script value of the wrong shape for what C++ asked of it. A wrapped member reports it as
// the TypeError "invalid arguments to <member>: <what()>"; it never escapes a callback (a
// script function's wrong result becomes a ScriptError there).
class ConversionError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A wrapper of an engine object that has been destroyed was touched.
class ObjectDestroyedError : public std::runtime_error {
  public:
    explicit ObjectDestroyedError(std::string_view typeName)
        : std::runtime_error(std::string(typeName) + ": object has been destroyed") {}
};

// Inside a catch block: the exception being handled as a script exception, as
// ThrowCurrentException makes it, except that the binding's own errors (a destroyed object)
// carry no `nativeType`. Returns false.
bool ThrowCaught(JSContext* cx);

}  // namespace Platform::Js::Wrap
