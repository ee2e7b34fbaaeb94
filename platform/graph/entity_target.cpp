/*
 * Resolves the value on a unit's "target" input to an entity, or to a raw pointer of the type that
 * declares a reflected member. A null target means the flow's own entity, whose parts are looked
 * up through the machine's OwnParts cache. Other targets are unwrapped to an engine object and
 * matched directly first, then through the entity they belong to. A destroyed target or a missing
 * part ends in std::invalid_argument.
 */
#include "platform/graph/entity_target.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/graph/flow.h"
#include "platform/graph/graph_machine.h"

namespace Platform::Graph {

namespace {

using Kind = Reflect::Dynamic::Kind;

// The engine object `target` refers to; nullptr when it holds something else. Throws when it
// refers to a destroyed object.
Object* ObjectOf(const Reflect::Dynamic& target) {
    // An instance counts only if its type can convert to an engine object; a plain Value is
    // examined further below.
    bool object = target.kind() == Kind::Value ||
                  (target.kind() == Kind::Instance && target.instanceType()->toObject);
    if (!object) {
        return nullptr;
    }
    Value value = target.ToValue();
    // A reference to a destroyed object still says it refers to one but yields null. A value that
    // never held an object passes this test and gives nullptr instead.
    if (value.refersToObject() && !value.asObject()) {
        throw std::invalid_argument("the target object has been destroyed");
    }
    return value.asObject();
}

struct Part {
    void* part;
    Component* component;  // nullptr for the entity and its transform
};

// The part of `entity` that is a `declaring`: the entity, its transform or a component.
Part FindPart(Entity& entity, const Reflect::TypeInfo& declaring) {
    const Reflect::TypeRef& type = *declaring.type;
    if (*type.type == typeid(Transform)) {
        return {&entity.transform(), nullptr};
    }
    // The entity is tried before its components, so a type that both satisfy resolves to the
    // entity. Among components the first match wins, and those being destroyed are passed over.
    if (type.fromObject) {
        if (void* itself = type.fromObject(&entity)) {
            return {itself, nullptr};
        }
        for (const auto& component : entity.components()) {
            if (component->destroying()) {
                continue;
            }
            if (void* part = type.fromObject(component.get())) {
                return {part, component.get()};
            }
        }
    }
    throw std::invalid_argument(fmt::format("'{}' has no {}", entity.name(), declaring.fullName));
}

void* PartOf(Entity& entity, const Reflect::TypeInfo& declaring) {
    return FindPart(entity, declaring).part;
}

}  // namespace

Entity& TargetEntity(Flow& flow, const Reflect::Dynamic& target) {
    if (target.IsNull()) {
        return flow.self();
    }
    Object* object = ObjectOf(target);
    // dynamic_cast of a null pointer gives null, so a value that is no engine object falls through
    // to the throw at the end.
    if (auto* entity = dynamic_cast<Entity*>(object)) {
        return *entity;
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        return component->entity();
    }
    throw std::invalid_argument("the target is not a scene object or a component");
}

void* TargetInstance(Flow& flow, const Reflect::Dynamic& target,
                     const Reflect::TypeInfo& declaring) {
    if (target.IsNull()) {
        Entity& self = flow.self();
        return flow.machine()->ownParts().Of(self, declaring);
    }
    if (Object* object = ObjectOf(target)) {
        const Reflect::TypeRef& type = *declaring.type;
        // The direct match comes first so that a component target stands for itself, even when its
        // entity has an earlier component of the same type.
        if (void* itself = type.fromObject ? type.fromObject(object) : nullptr) {
            return itself;
        }
        if (auto* entity = dynamic_cast<Entity*>(object)) {
            return PartOf(*entity, declaring);
        }
        if (auto* component = dynamic_cast<Component*>(object)) {
            return PartOf(component->entity(), declaring);
        }
        throw std::invalid_argument(
            fmt::format("the target '{}' is not a {}", object->name(), declaring.fullName));
    }
    // Not an engine object, so the value must itself hold an instance of the declaring type.
    void* instance = target.ToInstance(*declaring.type);
    if (!instance) {
        throw std::invalid_argument("the target is null");
    }
    return instance;
}

// Entries are keyed by the address of the TypeInfo and searched linearly; a type seen for the
// first time is looked up and appended.
void* OwnParts::Of(Entity& self, const Reflect::TypeInfo& declaring) {
    for (Entry& entry : entries_) {
        if (entry.declaring != &declaring) {
            continue;
        }
        // Never assigned means the part is the entity or its transform, which needs no liveness
        // check. A Ref whose component died was assigned, so it goes on to the check below.
        if (!entry.component.wasAssigned()) {
            return entry.part;
        }
        if (Component* component = entry.component.get(); component && !component->destroying()) {
            return entry.part;
        }
        // The entry is refreshed in place. If FindPart throws, the entry stays as it was and the
        // next call searches again.
        Part found = FindPart(self, declaring);
        entry.part = found.part;
        entry.component = found.component;
        return entry.part;
    }
    Part found = FindPart(self, declaring);
    entries_.push_back({&declaring, found.part, found.component});
    return found.part;
}

}  // namespace Platform::Graph
