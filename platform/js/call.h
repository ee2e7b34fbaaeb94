#pragma once

#include <js/CallAndConstruct.h>
#include <jsapi.h>

#include <string_view>
#include <type_traits>

#include "platform/core/delegate.h"
#include "platform/js/convert.h"
#include "platform/js/native_function.h"

namespace Platform::Js {

namespace detail {

// Calls `function` with `this` undefined; throws ScriptError when the script throws.
inline void CallFunction(EnvCore& core, JSObject* function, const JS::HandleValueArray& args,
                         JS::MutableHandleValue result) {
    JS::RootedValue callee(core.cx(), JS::ObjectValue(*function));
    if (!JS_CallFunctionValue(core.cx(), nullptr, callee, args, result)) [[unlikely]] {
        throw core.TakeError();
    }
}
// Throws ScriptError for a result of the wrong kind (or the pending exception, if any).
[[noreturn]] void ThrowResultMismatch(EnvCore& core, std::string_view expected,
                                      JS::HandleValue got);

template <class R>
R FromScriptResult(EnvCore& core, JS::HandleValue result) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        Stored<R> out{};
        if (!Convert<Stored<R>>::FromScript(core, result, out)) {
            ThrowResultMismatch(core, Convert<Stored<R>>::kExpected, result);
        }
        return out;
    }
}

// Calls `function` with arguments of the declared parameter types P (a reference to a
// registered class passes the caller's instance, not a copy).
template <class R, class... P>
R CallScript(const ScriptFunction& function, const std::remove_cvref_t<P>&... args) {
    EnvCore& core = function.core();
    EnvCore::CallScope scope(core);
    JS::RootedValue result(core.cx());
    if constexpr (sizeof...(P) == 0) {
        CallFunction(core, function.box()->object(), JS::HandleValueArray::empty(), &result);
    } else {
        JS::RootedValueArray<sizeof...(P)> argv(core.cx());
        size_t index = 0;
        if (!(ParameterToScript<P>(core, args, argv[index++]) && ...)) {
            throw core.TakeError();
        }
        // Read the object only now: converting the arguments may have moved it.
        CallFunction(core, function.box()->object(), argv, &result);
    }
    return FromScriptResult<R>(core, result);
}

template <class Sig>
struct FunctionOf;

template <class R, class... A>
struct FunctionOf<R(A...)> {
    static Function<R(A...)> Make(const ScriptFunction& function) {
        if (!function) {
            return {};
        }
        // The arguments as the Function passes them: a by-value string is not copied again.
        return Function<R(A...)>(function.callableId(),
                                 [function](Platform::detail::PassedAs<A>... args) -> R {
                                     return CallScript<R, A...>(function, args...);
                                 });
    }
};

}  // namespace detail

template <class R, class... A>
R ScriptFunction::Call(const A&... args) const {
    return detail::CallScript<R, A...>(*this, args...);
}

template <class Sig>
Function<Sig> ScriptFunction::As() const {
    return detail::FunctionOf<Sig>::Make(*this);
}

// Typed callables. From a script: a script function becomes a Function with the script
// function's identity, a function this binding made from a Function gives that Function back;
// null and undefined give an empty Function. To a script: a Function made from a script
// function of this environment gives that script function back, any other becomes a new
// native function; an empty Function gives null.
template <class R, class... A>
struct Convert<Function<R(A...)>> {
    static constexpr std::string_view kExpected = "a function or null";
    static bool FromScript(EnvCore& core, JS::HandleValue value, Function<R(A...)>& out) {
        if (value.isNullOrUndefined()) {
            out = {};
            return true;
        }
        if (!value.isObject() || !JS::IsCallable(&value.toObject())) {
            return false;
        }
        if (auto* native =
                detail::CallableBehind(&value.toObject(), &NativeTrampoline<R(A...)>::Call)) {
            out = static_cast<detail::TypedCallable<R(A...)>*>(native)->function;
            return true;
        }
        ScriptFunction function;
        if (!Convert<ScriptFunction>::FromScript(core, value, function)) {
            return false;
        }
        out = function.template As<R(A...)>();
        return true;
    }
    static bool ToScript(EnvCore& core, const Function<R(A...)>& value,
                         JS::MutableHandleValue out) {
        if (!value) {
            out.setNull();
            return true;
        }
        const CallableId& id = value.id();
        if (id.target == ScriptCallableTag() && id.extra == core.generation()) {
            if (auto box = core.FindBox(id.function)) {
                out.setObject(*box->object());
                return true;
            }
        }
        JSFunction* native = NewNativeFunction(core, "callback", value);
        if (!native) {
            return false;
        }
        out.setObject(*JS_GetFunctionObject(native));
        return true;
    }
};

}  // namespace Platform::Js
