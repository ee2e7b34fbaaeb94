#pragma once

#include "platform/reflect/dynamic.h"
#include "platform/reflect/type_info.h"

namespace Platform {
class Entity;
}

namespace Platform::Graph {

class Flow;

// The scene object a unit's "target" input names: the machine's own object for null, the
// object itself, or the object of a component. Throws std::invalid_argument for a destroyed
// object or a value that is no scene object.
Entity& TargetEntity(Flow& flow, const Reflect::Dynamic& target);

// `target` as a pointer to `declaring` for a reflected member: null means the machine's own
// object; a scene object stands for itself, its transform or its first component of that
// type; a component for itself or its object. Throws std::invalid_argument when the target is
// destroyed, missing or of another type.
void* TargetInstance(Flow& flow, const Reflect::Dynamic& target,
                     const Reflect::TypeInfo& declaring);

}  // namespace Platform::Graph
