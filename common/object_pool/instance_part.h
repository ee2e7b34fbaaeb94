#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace Common::ObjectPool {

// What a pool holds of each instance: the entity itself (C = Platform::Entity), or its first
// component of type C.
template <class C>
concept InstancePart =
    std::is_same_v<C, Platform::Entity> || std::is_base_of_v<Platform::Component, C>;

// The part C of `instance`; nothing when `instance` is nothing or has no C.
template <InstancePart C>
C* PartOf(Platform::Entity* instance) {
    if constexpr (std::is_same_v<C, Platform::Entity>) {
        return instance;
    } else {
        return instance ? instance->GetComponent<C>() : nullptr;
    }
}

// `object` as a C, or nothing when it is not one; an exact entity is recognised without a cast.
template <InstancePart C>
C* AsPart(Platform::Object* object) {
    if constexpr (std::is_same_v<C, Platform::Entity>) {
        if (object && typeid(*object) == typeid(Platform::Entity)) {
            return static_cast<Platform::Entity*>(object);
        }
    }
    return dynamic_cast<C*>(object);
}

// The instance that `part` belongs to; `part` must not be nothing.
template <InstancePart C>
Platform::Entity& InstanceOf(C& part) {
    if constexpr (std::is_same_v<C, Platform::Entity>) {
        return part;
    } else {
        return part.entity();
    }
}

}  // namespace Common::ObjectPool
