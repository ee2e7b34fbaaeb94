/*
 * Connects callback shapes to the binding of an environment. Registered shapes go to and come from
 * its `shapes()`, while listed ones come from its `registry()`; both are reached through
 * BindingOf, which throws when nothing is bound.
 */
#include "platform/js/wrap/delegate_shapes.h"

#include <stdexcept>

#include "platform/js/wrap/binding.h"

namespace Platform::Js {
namespace {

Wrap::Binding& BindingOf(Env& env) {
    Wrap::Binding* binding = Wrap::Binding::Of(env.core());
    if (!binding) {
        throw std::logic_error("delegate shapes need the type registry bound (BindRegistry)");
    }
    return *binding;
}

}  // namespace

namespace detail {

void AddDelegateShape(Env& env, const Wrap::DelegateShape& shape) {
    BindingOf(env).shapes().Add(shape);
}

}  // namespace detail

void RegisterDelegateShape(Env& env, const Reflect::CallbackShape& shape) {
    // `maker` carries the DelegateShape that gets stored, so without it there is nothing to
    // register.
    if (!shape.maker) {
        throw std::logic_error("a callback shape without its typed path");
    }
    detail::AddDelegateShape(env, shape.maker->shape);
}

const std::vector<Reflect::CallbackShape>& ListedCallbackShapes(Env& env) {
    return BindingOf(env).registry().callbackShapes();
}

std::vector<std::type_index> RegisteredDelegateShapes(Env& env) {
    return BindingOf(env).shapes().functionTypes();
}

}  // namespace Platform::Js
