/*
 * Resolves member names on reflected objects, then reads, writes or calls what they name. Find
 * walks a dotted path one field at a time and returns a slot holding the address of the object
 * that declares the last member, so Read and Write need no second lookup. Components enter through
 * AsReflected, and ComponentsOf filters an entity's components with it. Getters, setters and
 * operations receive an address already moved by Upcast to the type level that declares them.
 */
#include "gameplay/skill/func/bullet/specials/reflected_slot.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {
namespace {

using Platform::Reflect::Field;
using Platform::Reflect::Property;
using Platform::Reflect::Registry;
using Platform::Reflect::TypeInfo;

// The member `name` declared on `type` or the nearest base that has it, with that base.
struct Member {
    // All three pointers stay null when nothing matches; otherwise owner is set together with
    // either field or property, so callers test owner alone.
    const TypeInfo* owner = nullptr;
    const Field* field = nullptr;
    const Property* property = nullptr;
};

Member FindMember(const Registry& registry, const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* level : registry.BaseChain(type)) {
        if (const Field* field = level->FindField(name)) {
            return {level, field, nullptr};
        }
        // Checked after the fields of the same level, so a field wins over a property of the same
        // name there.
        if (const Property* property = level->FindProperty(name)) {
            return {level, nullptr, property};
        }
    }
    return {};
}

}  // namespace

std::optional<ReflectedSlot> ReflectedSlot::Find(const Registry& registry, ReflectedObject object,
                                                 std::string_view path) {
    // A null address or an unregistered type, at the start or after a step, ends the walk with
    // nothing.
    while (object.self && object.type) {
        size_t dot = path.find('.');
        // For "countEffect.type" the first step is "countEffect" and the next "type"; without a
        // dot, substr takes the whole rest.
        std::string_view step = path.substr(0, dot);
        Member member = FindMember(registry, *object.type, step);
        if (!member.owner) {
            return std::nullopt;
        }
        // The declaring base may lie at another address than the derived object, and its accessors
        // expect their own.
        void* declaring = object.type->Upcast(object.self, *member.owner);
        if (dot == std::string_view::npos) {
            ReflectedSlot slot;
            slot.registry_ = &registry;
            slot.self_ = declaring;
            slot.field_ = member.field;
            slot.property_ = member.property;
            return slot;
        }
        // Stepping inward needs the inner object's address, which a property does not offer, so a
        // property can only end a path.
        if (!member.field || !member.field->address) {
            return std::nullopt;
        }
        object = {member.field->address(declaring), registry.Find(*member.field->type)};
        path = path.substr(dot + 1);
    }
    return std::nullopt;
}

Platform::Reflect::Dynamic ReflectedSlot::Read() const {
    Platform::Reflect::DynamicWriter out(registry_);
    if (field_) {
        field_->get(self_, out);
    } else {
        property_->get(self_, out);
    }
    return out.Take();
}

bool ReflectedSlot::Write(const Platform::Reflect::Dynamic& value) const {
    // A member without a setter is read-only.
    auto set = field_ ? field_->set : property_->set;
    if (!set) {
        return false;
    }
    set(self_, value);
    return true;
}

ReflectedObject AsReflected(const Registry& registry, Platform::Component& component) {
    // The registered type describes the most derived object, whose address dynamic_cast gives.
    return {dynamic_cast<void*>(&component), registry.Find(typeid(component))};
}

std::vector<ReflectedObject> ComponentsOf(const Registry& registry, const Platform::Entity& entity,
                                          const TypeInfo& type) {
    std::vector<ReflectedObject> found;
    for (const std::unique_ptr<Platform::Component>& component : entity.components()) {
        ReflectedObject object = AsReflected(registry, *component);
        if (object.type && object.type->IsDerivedFrom(type)) {
            found.push_back(object);
        }
    }
    return found;
}

bool InvokeWithoutArguments(const Registry& registry, ReflectedObject object,
                            std::string_view name) {
    if (!object.type) {
        return false;
    }
    for (const TypeInfo* level : registry.BaseChain(*object.type)) {
        const Platform::Reflect::Operation* operation = level->FindOperation(name);
        if (!operation) {
            continue;
        }
        for (const Platform::Reflect::Overload& overload : operation->overloads) {
            // When this level has only overloads with parameters, the search goes on to its bases.
            if (overload.parameters.empty()) {
                Platform::Reflect::DynamicArguments none;
                Platform::Reflect::DynamicWriter result(&registry);
                overload.invoke(object.type->Upcast(object.self, *level), none, result);
                return true;
            }
        }
    }
    return false;
}

}  // namespace Quorvel::Skill::Func::Bullet
