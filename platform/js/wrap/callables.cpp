/*
 * Carries functions across the script boundary in both directions. A script function becomes a
 * ScriptCallable, which C++ calls with reflected arguments; a C++ Callable becomes a native
 * function whose holder keeps it alive and whose calls land in CallCppCallable. Both conversions
 * first look for a value that has already crossed and unwrap it, so a round trip gives back the
 * original, not a wrapper around a wrapper. In each direction a source reads script values, a sink
 * writes them, and the signature drives the conversion.
 */
#include "platform/js/wrap/callables.h"

#include <fmt/format.h>

#include "platform/js/convert.h"
#include "platform/js/env_core.h"
#include "platform/js/native_errors.h"
#include "platform/js/native_function.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/errors.h"
#include "platform/js/wrap/script_sink.h"
#include "platform/js/wrap/script_source.h"
#include "platform/reflect/transfer.h"

namespace Platform::Js::Wrap {
namespace {

// The C++ side of a script function made for a C++ Callable.
struct CallableHolder : detail::NativeCallable {
    // Shared ownership: the C++ callable lives at least as long as the holder behind the script
    // function.
    std::shared_ptr<Reflect::Callable> callable;
};

// Arguments are converted through the callable's own signature and the sink writes straight into
// the call's return slot. C++ exceptions must not unwind through the engine's frames, so each one
// becomes a pending script exception and a false return.
bool CallCppCallable(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto& holder = static_cast<CallableHolder&>(*detail::CallableOf(args));
    EnvCore& core = EnvCore::From(cx);
    Binding* binding = Binding::Of(core);
    const Reflect::Signature& signature = holder.callable->signature();
    try {
        CallArguments arguments(core, binding, args, signature);
        ScriptSink result(core, binding, args.rval());
        holder.callable->Call(arguments, result);
        // A void callable need not leave anything meaningful in the sink, so script is given
        // undefined explicitly.
        if (signature.result->kind == Reflect::TypeKind::Void) {
            args.rval().setUndefined();
        }
        return true;
    } catch (const ConversionError& error) {
        return ThrowInvalidArguments(cx, holder.name, error.what());
    } catch (...) {
        return ThrowCaught(cx);
    }
}

}  // namespace

ScriptCallable::ScriptCallable(ScriptFunction function, const Reflect::Signature& signature,
                               CallableId id, std::shared_ptr<const void> typed,
                               std::type_index typedType)
    : function_(std::move(function)),
      signature_(signature),
      id_(id),
      typed_(std::move(typed)),
      typedType_(typedType) {}

// The caller will cast the untyped pointer back to a function type, so it is given out on an exact
// type match only; otherwise the answer is null.
const void* ScriptCallable::TypedFunction(const std::type_info& functionType) const {
    return typed_ && typedType_ == functionType ? typed_.get() : nullptr;
}

void ScriptCallable::Call(const Reflect::Arguments& arguments, Reflect::Sink& result) const {
    EnvCore& core = function_.core();
    EnvCore::CallScope scope(core);
    JSContext* cx = core.cx();
    Binding* binding = Binding::Of(core);
    size_t count = signature_.parameters.size();
    JS::RootedValueVector argv(cx);
    // The vector gets its full size before any conversion, so each sink writes into a rooted slot
    // that no longer moves. With three parameters and two arguments given, the third slot stays
    // undefined; arguments beyond the signature are dropped.
    if (!argv.resize(count)) {
        throw core.TakeError();
    }
    for (size_t i = 0; i < count && i < arguments.Count(); ++i) {
        ScriptSink sink(core, binding, argv[i]);
        Reflect::Transfer(arguments.At(i), *signature_.parameters[i], sink);
    }
    JS::RootedValue callee(cx, JS::ObjectValue(*function_.box()->object()));
    JS::RootedValue value(cx);
    if (!JS_CallFunctionValue(cx, nullptr, callee, argv, &value)) {
        throw core.TakeError();
    }
    if (signature_.result->kind == Reflect::TypeKind::Void) {
        result.WriteNull();
        return;
    }
    // Only the result's conversion is inside this try. If a ConversionError escaped from here, a
    // CallCppCallable further up the stack would report it as invalid arguments to its own
    // function.
    try {
        ScriptSource source(core, binding, value, signature_.result);
        Reflect::Transfer(source, *signature_.result, result);
    } catch (const ConversionError& error) {
        throw ScriptError(
            fmt::format("a script function returned a wrong result: {}", error.what()));
    }
}

// `function` must hold an object. The new callable keeps a reference to `signature`, which
// therefore has to outlive it.
std::shared_ptr<Reflect::Callable> CallableFromScript(EnvCore& core, Binding* binding,
                                                      JS::HandleValue function,
                                                      const Reflect::Signature& signature) {
    JS::RootedObject object(core.cx(), &function.toObject());
    // The cast relies on the lookup being tied to CallCppCallable, the native whose holders are
    // CallableHolder.
    if (auto* holder =
            static_cast<CallableHolder*>(detail::CallableBehind(object, &CallCppCallable))) {
        return holder->callable;
    }
    std::shared_ptr<ScriptObjectBox> box = core.Box(object);
    if (!box) {
        throw core.TakeError();
    }
    ScriptFunction script(std::move(box));
    CallableId id = script.callableId();
    std::shared_ptr<const void> typed;
    std::type_index typedType = typeid(void);
    // Without a binding or a matching shape, the script function's own id stands and the typed
    // part stays empty. With a shape, the id comes from the typed function it made, so both forms
    // share one identity.
    if (const DelegateShape* shape = binding ? binding->shapes().Find(signature) : nullptr) {
        TypedShape made = shape->make(core, function);
        typed = std::move(made.function);
        id = made.id;
        typedType = *shape->functionType;
    }
    return std::make_shared<ScriptCallable>(std::move(script), signature, id, std::move(typed),
                                            typedType);
}

void CallableToScript(EnvCore& core, std::shared_ptr<Reflect::Callable> callable,
                      JS::MutableHandleValue out) {
    if (!callable) {
        out.setNull();
        return;
    }
    const CallableId id = callable->Id();
    // The generation has to match as well as the tag, since the id's function part is looked up
    // among this environment's boxes. If no box is found, the callable is wrapped like any other.
    if (id.target == ScriptCallableTag() && id.extra == core.generation()) {
        if (std::shared_ptr<ScriptObjectBox> box = core.FindBox(id.function)) {
            out.setObject(*box->object());
            return;
        }
    }
    auto holder = std::make_unique<CallableHolder>();
    holder->name = "native function";
    // The parameter count is read before the callable is moved into the holder.
    unsigned argCount = static_cast<unsigned>(callable->signature().parameters.size());
    holder->callable = std::move(callable);
    JSFunction* function =
        detail::NewNativeFunction(core, &CallCppCallable, argCount, std::move(holder));
    if (!function) {
        throw core.TakeError();
    }
    out.setObject(*JS_GetFunctionObject(function));
}

}  // namespace Platform::Js::Wrap
