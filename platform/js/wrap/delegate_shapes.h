#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/js/call.h"
#include "platform/js/env.h"
#include "platform/js/wrap/shapes.h"
#include "platform/reflect/convert_callables.h"

namespace Platform::Js {

namespace detail {

void AddDelegateShape(Env& env, const Wrap::DelegateShape& shape);

template <class Sig>
struct DelegateShapeOf;

template <class R, class... A>
struct DelegateShapeOf<R(A...)> {
    static Wrap::TypedShape Make(EnvCore& core, JS::HandleValue function) {
        auto typed = std::make_shared<Function<R(A...)>>();
        if (!Convert<Function<R(A...)>>::FromScript(core, function, *typed)) {
            throw JS_IsExceptionPending(core.cx()) ? core.TakeError()
                                                   : ScriptError("a delegate needs a function");
        }
        CallableId id = typed->id();
        return {std::move(typed), id};
    }
    static Wrap::DelegateShape Shape() {
        return {&Reflect::SignatureOf<R, A...>(), &typeid(Function<R(A...)>), &Make};
    }
};

}  // namespace detail

// Registers the callback shape `Sig` with `env` for the typed path: from then on a script
// function that crosses where a Platform::Function<Sig> or Platform::Delegate<Sig> is expected
// (a wrapped member's parameter or field, a callable read through the conversion table)
// becomes a Function<Sig> that calls the script directly through typed conversions, as
// ScriptFunction::As<Sig> makes it, instead of through the generic Dynamic arguments. A
// function this binding made from a C++ Function<Sig> gives that Function back. The identity
// is the script function's either way, so a delegate can remove it. `Sig` is spelled as the
// C++ side declares it (int(int, const std::string&) is not int(int, std::string)). Shapes
// not registered still cross, through the generic path. Registering a shape again changes
// nothing. Needs BindRegistry first (std::logic_error otherwise).
template <class Sig>
void RegisterDelegateShape(Env& env) {
    detail::AddDelegateShape(env, detail::DelegateShapeOf<Sig>::Shape());
}

// The callback shape `Sig` with this binding's typed path, as the generated reflection tables
// list it (Registry::AddCallbackShape). `Sig` is spelled as the C++ side declares it.
template <class Sig>
Reflect::CallbackShape CallbackShapeOf() {
    static const Reflect::TypedCallbackMaker maker{detail::DelegateShapeOf<Sig>::Shape()};
    return {maker.shape.signature, maker.shape.functionType, &maker};
}

// Registers a shape the reflection tables list with `env`, as RegisterDelegateShape<Sig> does.
// Needs BindRegistry first (std::logic_error otherwise).
void RegisterDelegateShape(Env& env, const Reflect::CallbackShape& shape);

// The callback shapes listed by the registry bound to `env`, in the registry's order. Needs
// BindRegistry first (std::logic_error otherwise).
const std::vector<Reflect::CallbackShape>& ListedCallbackShapes(Env& env);

// The Platform::Function<Sig> type of each shape registered with `env`, in registration order.
std::vector<std::type_index> RegisteredDelegateShapes(Env& env);

}  // namespace Platform::Js
