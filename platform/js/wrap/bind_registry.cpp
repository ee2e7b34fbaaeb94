/*
 * Attaches a registry's types to an environment by handing it a binding as its object bridge, and
 * answers whether a type's class has been built yet.
 */
#include "platform/js/wrap/bind_registry.h"

#include <memory>
#include <stdexcept>

#include "platform/js/wrap/binding.h"

namespace Platform::Js {

void BindRegistry(Env& env, const Reflect::Registry& registry) {
    EnvCore& core = env.core();
    if (core.bridge()) {
        throw std::logic_error("this script environment already has an object bridge");
    }
    EnvCore::CallScope scope(core);
    auto binding = std::make_unique<Wrap::Binding>(core, registry);
    // Taken before the move: the environment owns the binding afterwards, and this reference still
    // reaches it.
    Wrap::Binding& installed = *binding;
    env.SetObjectBridge(std::move(binding));
    installed.Install();
}

bool IsWrapperBuilt(Env& env, std::string_view scriptName) {
    Wrap::Binding* binding = Wrap::Binding::Of(env.core());
    const Reflect::TypeInfo* type =
        binding ? binding->registry().FindByScriptName(scriptName) : nullptr;
    // Only queries the class table, so asking never triggers a build.
    return type && Wrap::Binding::IsWrapped(*type) && env.classes().IsBuilt(*type->type->type);
}

}  // namespace Platform::Js
