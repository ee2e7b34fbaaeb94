#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/reflect/markers.h"

namespace Platform {

// The component lookups for scripts, which name the type as the type registry knows it: its
// script name (`hero.GetComponent('Quorvel.Player.GetDamage')`). They match as
// Entity::GetComponent<T> does: the type itself, types derived from it and types implementing
// it as an interface; components being destroyed are skipped. A name the process registry does
// not know throws std::invalid_argument. What they return is for the current call.

// The first component of `entity` of type `typeName`, in attachment order, or nothing.
QUORVEL_EXTENSION Component* GetComponent(Entity& entity, std::string_view typeName);
// The same on the scene object that `component` belongs to.
QUORVEL_EXTENSION Component* GetComponent(Component& component, std::string_view typeName);

}  // namespace Platform
