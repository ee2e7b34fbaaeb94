/*
 * Resolves the script's type name once through the process registry, then tests each live
 * component's own type against it; the component overload forwards to its entity.
 */
#include "platform/core/component_lookup.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/reflect/process_registry.h"

namespace Platform {

Component* GetComponent(Entity& entity, std::string_view typeName) {
    const Reflect::Registry& registry = Reflect::ProcessRegistry();
    const Reflect::TypeInfo* wanted = registry.FindByScriptName(typeName);
    if (!wanted) {
        throw std::invalid_argument("GetComponent: no type is named \"" + std::string(typeName) +
                                    "\"");
    }
    for (const auto& owned : entity.components()) {
        Component* component = owned.get();
        if (component->destroying()) {
            continue;
        }
        // typeid of the dereferenced component gives its most derived type, not Component. One
        // whose type the registry does not know is passed over, not an error.
        const Reflect::TypeInfo* type = registry.Find(typeid(*component));
        if (type && type->IsDerivedFrom(*wanted)) {
            return component;
        }
    }
    return nullptr;
}

Component* GetComponent(Component& component, std::string_view typeName) {
    return GetComponent(component.entity(), typeName);
}

}  // namespace Platform
