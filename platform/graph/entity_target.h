#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/reflect/dynamic.h"
#include "platform/reflect/type_info.h"

namespace Platform {
class Component;
class Entity;
}  // namespace Platform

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

// The parts of a machine's own object that its units reached, by declaring type: searched for
// once, then reused while the component they belong to lives and is not being destroyed
// (components are only ever appended or removed, so the first of a type stays the first).
// A copy starts empty: it belongs to another machine. Main thread only.
class OwnParts {
  public:
    OwnParts() = default;
    OwnParts(const OwnParts&) {}
    OwnParts& operator=(const OwnParts&) {
        entries_.clear();
        return *this;
    }

    // The part of `self` that stands for `declaring`, as TargetInstance finds it for a null
    // target; throws std::invalid_argument when there is none.
    void* Of(Entity& self, const Reflect::TypeInfo& declaring);

  private:
    struct Entry {
        const Reflect::TypeInfo* declaring;
        void* part;
        Ref<Component> component;  // the part's component; unassigned for the object itself
    };
    std::vector<Entry> entries_;
};

}  // namespace Platform::Graph
