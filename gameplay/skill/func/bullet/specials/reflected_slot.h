#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/reflect/dynamic.h"
#include "platform/reflect/markers.h"
#include "platform/reflect/registry.h"

namespace Platform {
class Component;
class Entity;
}  // namespace Platform

namespace Quorvel::Skill::Func::Bullet {

// One reflected object: its most derived address and its registered type.
struct QUORVEL_HIDDEN ReflectedObject {
    void* self = nullptr;
    const Platform::Reflect::TypeInfo* type = nullptr;
};

// A member of a reflected object reached by a dotted path of fields ("countEffect.type"); the
// last step may also be a property with a setter. Valid while the object lives.
class QUORVEL_HIDDEN ReflectedSlot {
  public:
    // The slot of `path` on `object`, or nothing when a step names no member (fields and
    // properties of the type and its bases), or an inner step is no reflected class.
    static std::optional<ReflectedSlot> Find(const Platform::Reflect::Registry& registry,
                                             ReflectedObject object, std::string_view path);

    // The value now held.
    Platform::Reflect::Dynamic Read() const;
    // Stores `value`; false when the member is read-only. Throws what the conversion throws.
    bool Write(const Platform::Reflect::Dynamic& value) const;

  private:
    const Platform::Reflect::Registry* registry_ = nullptr;
    void* self_ = nullptr;  // the declaring type's address
    const Platform::Reflect::Field* field_ = nullptr;
    const Platform::Reflect::Property* property_ = nullptr;
};

// `component` as a reflected object; an empty type when its type is not registered.
ReflectedObject AsReflected(const Platform::Reflect::Registry& registry,
                            Platform::Component& component);

// The components of `entity` that are `type` or derive from it, in attachment order.
std::vector<ReflectedObject> ComponentsOf(const Platform::Reflect::Registry& registry,
                                          const Platform::Entity& entity,
                                          const Platform::Reflect::TypeInfo& type);

// Calls the operation `name` of `object` (its type or a base) without arguments; false when
// there is no such operation taking none.
bool InvokeWithoutArguments(const Platform::Reflect::Registry& registry, ReflectedObject object,
                            std::string_view name);

}  // namespace Quorvel::Skill::Func::Bullet
