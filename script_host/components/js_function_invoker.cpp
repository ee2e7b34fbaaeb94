/*
 * Passes named calls to a single script-supplied function and checks the kind of value that comes
 * back. InvokeJs and GetString test `funcs` themselves, because for them an unset function is an
 * ordinary case; GetFloat and GetBool leave it to Call, which throws. After OnDestroy the
 * component behaves as if `funcs` had never been set.
 */
#include "script_host/components/js_function_invoker.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Never returns, so callers can read the result as the expected kind right after their check.
[[noreturn]] void ThrowWrongKind(const char* operation, const std::string& funcName,
                                 const char* expected, const Platform::Value& result) {
    throw std::invalid_argument(
        fmt::format("JsFunctionInvoker.{}('{}'): the script gave {}, not {}", operation, funcName,
                    result.ToString(), expected));
}

}  // namespace

Platform::Value JsFunctionInvoker::Call(const char* operation, const std::string& funcName,
                                        const std::string& args) const {
    if (!funcs) {
        throw std::logic_error(
            fmt::format("JsFunctionInvoker.{}('{}'): funcs is not set", operation, funcName));
    }
    auto call = funcs;  // the script may reassign funcs while it runs
    return call(funcName, args);
}

void JsFunctionInvoker::InvokeJs(const std::string& funcName, const std::string& args) {
    if (funcs) {
        Call("InvokeJs", funcName, args);
    }
}

float JsFunctionInvoker::GetFloat(const std::string& funcName, const std::string& args) {
    Platform::Value result = Call("GetFloat", funcName, args);
    if (!result.isNumber()) {
        ThrowWrongKind("GetFloat", funcName, "a number", result);
    }
    // Narrowing rounds large whole numbers: 16777217 becomes 16777216.
    return static_cast<float>(result.asNumber());
}

std::optional<std::string> JsFunctionInvoker::GetString(const std::string& funcName,
                                                        const std::string& args) {
    if (!funcs) {
        return std::nullopt;
    }
    Platform::Value result = Call("GetString", funcName, args);
    // Tested before the conversion to text, so that a null result stays distinct from any string.
    if (result.isNull()) {
        return std::nullopt;
    }
    return result.ToString();
}

bool JsFunctionInvoker::GetBool(const std::string& funcName, const std::string& args) {
    Platform::Value result = Call("GetBool", funcName, args);
    // Numbers are refused too: a script returning 1 gets the exception, not true.
    if (result.kind() != Platform::Value::Kind::Bool) {
        ThrowWrongKind("GetBool", funcName, "a boolean", result);
    }
    return result.asBool();
}

void JsFunctionInvoker::OnDestroy() {
    funcs = nullptr;
}
