#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/value.h"

namespace Platform::Js {

// Where a script error happened (the loader's debug path for modules); line and column
// count from 1, 0 when unknown.
struct ScriptLocation {
    std::string fileName;
    unsigned line = 0;
    unsigned column = 0;
};

// A script failure seen from C++: a script exception that reached C++, a compile error, or a
// call into an environment that is gone. what() is the message followed by " (file:line:column)"
// when the location is known.
class ScriptError : public std::runtime_error {
  public:
    using Location = ScriptLocation;

    explicit ScriptError(std::string message, std::string stack = {}, Location location = {},
                         Value exception = {});

    // The script's text of the error, e.g. "TypeError: f is not a function".
    const std::string& message() const { return message_; }
    // The script stack where it was thrown, one "function@file:line:column" frame per line;
    // empty when unknown.
    const std::string& stack() const { return stack_; }
    const Location& location() const { return location_; }
    // The thrown value; an object stays tied to (and dies with) its environment.
    const Value& exception() const { return exception_; }

  private:
    std::string message_;
    std::string stack_;
    Location location_;
    Value exception_;
};

// The error every handle of a disposed environment throws.
[[noreturn]] void ThrowDisposed();

}  // namespace Platform::Js
