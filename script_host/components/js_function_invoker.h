#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/value.h"

// Lets graphs and scene wiring call a script function by name: `funcs`, set by the script
// layer, takes the function's name and an argument text and returns the function's result.
class JsFunctionInvoker : public Platform::Component {
  public:
    Platform::Function<Platform::Value(std::string, std::string)> funcs;

    // Calls `funcs` if set; the result is dropped.
    void InvokeJs(const std::string& funcName, const std::string& args);
    // The result as a single-precision number. Throws std::logic_error when `funcs` is unset,
    // std::invalid_argument when the result is not a number.
    float GetFloat(const std::string& funcName, const std::string& args);
    // The result as text (a string as it is, another value in its text form); nothing when
    // `funcs` is unset or the result is null.
    std::optional<std::string> GetString(const std::string& funcName, const std::string& args);
    // The result as a truth value. Throws std::logic_error when `funcs` is unset,
    // std::invalid_argument when the result is not a boolean.
    bool GetBool(const std::string& funcName, const std::string& args);

    // Drops the script functions.
    void OnDestroy() override;

  private:
    // `funcs` called through a copy; throws std::logic_error naming `operation` when unset.
    Platform::Value Call(const char* operation, const std::string& funcName,
                         const std::string& args) const;
};
