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

std::vector<std::type_index> RegisteredDelegateShapes(Env& env) {
    return BindingOf(env).shapes().functionTypes();
}

}  // namespace Platform::Js
