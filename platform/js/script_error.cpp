/*
 * Builds the C++ form of a script failure, with the location folded into what().
 */
#include "platform/js/script_error.h"

#include <fmt/format.h>

namespace Platform::Js {
namespace {

std::string Describe(const std::string& message, const ScriptError::Location& location) {
    if (location.fileName.empty()) {
        return message;
    }
    return fmt::format("{} ({}:{}:{})", message, location.fileName, location.line, location.column);
}

}  // namespace

// The base is initialized first, so Describe reads message and location before the members move
// them away.
ScriptError::ScriptError(std::string message, std::string stack, Location location, Value exception)
    : std::runtime_error(Describe(message, location)),
      message_(std::move(message)),
      stack_(std::move(stack)),
      location_(std::move(location)),
      exception_(std::move(exception)) {}

void ThrowDisposed() {
    throw ScriptError("script environment has been disposed");
}

}  // namespace Platform::Js
