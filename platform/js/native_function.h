#pragma once

#include <jsapi.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "platform/core/delegate.h"
#include "platform/js/convert.h"
#include "platform/js/native_errors.h"

namespace Platform::Js {

namespace detail {

// The C++ side of a function exposed to scripts. Its script function owns it: it is freed when
// the function is collected or the environment is destroyed.
struct NativeCallable {
    virtual ~NativeCallable() = default;
    std::string name;
};

template <class Sig>
struct TypedCallable : NativeCallable {
    Function<Sig> function;
};

// A script function running `native`, owning `callable`; nullptr with a pending exception.
JSFunction* NewNativeFunction(EnvCore& core, JSNative native, unsigned argCount,
                              std::unique_ptr<NativeCallable> callable);
// The callable of the native function being called.
inline NativeCallable* CallableOf(const JS::CallArgs& args) {
    return static_cast<NativeCallable*>(
        js::GetFunctionNativeReserved(&args.callee(), 0).toPrivate());
}
// The callable behind `object` when it is a native function of this binding made by
// `native`, else nullptr.
NativeCallable* CallableBehind(JSObject* object, JSNative native);

bool ThrowArgumentMismatch(JSContext* cx, const NativeCallable& callable, size_t index,
                           std::string_view expected, JS::HandleValue got);

}  // namespace detail

template <class Sig>
struct NativeTrampoline;

// The body of every script function made from a Function<R(A...)>: converts the arguments
// (missing ones read as undefined; a mismatch throws "invalid arguments to <name>"), calls,
// converts the result; a C++ exception becomes a script exception.
template <class R, class... A>
struct NativeTrampoline<R(A...)> {
    using Callable = detail::TypedCallable<R(A...)>;

    static bool Call(JSContext* cx, unsigned argc, JS::Value* vp) {
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
        auto& callable = static_cast<Callable&>(*detail::CallableOf(args));
        EnvCore& core = EnvCore::From(cx);
        try {
            return Invoke(core, args, callable, std::index_sequence_for<A...>{});
        } catch (...) {
            return ThrowCurrentException(cx);
        }
    }

  private:
    template <size_t... I>
    static bool Invoke(EnvCore& core, const JS::CallArgs& args, Callable& callable,
                       std::index_sequence<I...>) {
        std::tuple<detail::Stored<A>...> values;
        if (!(ConvertArgument<I>(core, args, callable, std::get<I>(values)) && ...)) {
            return false;
        }
        if constexpr (std::is_void_v<R>) {
            callable.function(std::move(std::get<I>(values))...);
            args.rval().setUndefined();
            return true;
        } else {
            return detail::ParameterToScript<R>(
                core, callable.function(std::move(std::get<I>(values))...), args.rval());
        }
    }

    template <size_t I, class T>
    static bool ConvertArgument(EnvCore& core, const JS::CallArgs& args, const Callable& callable,
                                T& out) {
        if (Convert<T>::FromScript(core, args.get(I), out)) {
            return true;
        }
        if (!JS_IsExceptionPending(core.cx())) {
            detail::ThrowArgumentMismatch(core.cx(), callable, I, Convert<T>::kExpected,
                                          args.get(I));
        }
        return false;
    }
};

// A script function named `name` that calls `function`. Nothing is copied per call; the
// function lives until the script function is collected or the environment is disposed. Handles
// it holds keep their objects alive meanwhile, so a cycle back through C++ (the script function
// reachable from an object it holds) lasts until Dispose. nullptr with a pending exception on
// failure.
template <class R, class... A>
JSFunction* NewNativeFunction(EnvCore& core, std::string name, Function<R(A...)> function) {
    auto callable = std::make_unique<detail::TypedCallable<R(A...)>>();
    callable->name = std::move(name);
    callable->function = std::move(function);
    return detail::NewNativeFunction(core, &NativeTrampoline<R(A...)>::Call, sizeof...(A),
                                     std::move(callable));
}

}  // namespace Platform::Js
