#include "platform/js/call.h"

#include <fmt/format.h>

#include "platform/core/mismatch.h"
#include "platform/js/found.h"

namespace Platform::Js::detail {

void CallFunction(EnvCore& core, JSObject* function, const JS::HandleValueArray& args,
                  JS::MutableHandleValue result) {
    JS::RootedValue callee(core.cx(), JS::ObjectValue(*function));
    if (!JS_CallFunctionValue(core.cx(), nullptr, callee, args, result)) {
        throw core.TakeError();
    }
}

void ThrowResultMismatch(EnvCore& core, std::string_view expected, JS::HandleValue got) {
    if (JS_IsExceptionPending(core.cx())) {
        throw core.TakeError();
    }
    throw ScriptError("a script function's result: " +
                      Mismatch(expected, DescribeFound(core.cx(), got)));
}

}  // namespace Platform::Js::detail
