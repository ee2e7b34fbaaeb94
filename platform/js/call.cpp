#include "platform/js/call.h"

#include <fmt/format.h>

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
    throw ScriptError(fmt::format("a script function returned {} where {} was expected",
                                  TypeName(core.cx(), got), expected));
}

}  // namespace Platform::Js::detail
