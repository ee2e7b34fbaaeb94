#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/reflect/type_ref.h"
#include "platform/reflect/value_io.h"

namespace Platform {
class Component;
class Entity;
class Object;
}  // namespace Platform

namespace Platform::Reflect {

// What a registered type is.
enum class TypeCategory {
    Class,           // reference semantics: scripts hold the object itself
    ValueType,       // a struct: copied on every crossing
    Enum,            // members with integer values
    Component,       // derives from Platform::Component
    PlatformObject,  // an engine type registered without members (the generator's opaque headers)
};

// Calls one overload. `self` points at the declaring type (ignored for static operations and
// constructors); the result is written to `result` (WriteNull for void). A constructor writes
// the new instance with Lifetime::Owned. Conversion failures throw std::invalid_argument.
using Invoker = void (*)(void* self, const Arguments& arguments, Sink& result);

struct Field {
    std::string name;
    const TypeRef* type = nullptr;
    // The field inside `self` (static fields ignore `self`): typed access for live wrappers
    // and the serializer.
    void* (*address)(void* self) = nullptr;
    void (*get)(void* self, Sink& out) = nullptr;
    void (*set)(void* self, const Source& value) = nullptr;  // nullptr for a const field
};

struct Property {
    std::string name;
    const TypeRef* type = nullptr;
    void (*get)(void* self, Sink& out) = nullptr;
    void (*set)(void* self, const Source& value) = nullptr;  // nullptr when read-only
};

struct Parameter {
    std::string name;
    const TypeRef* type = nullptr;
};

// One callable shape of an operation. A C++ function with default arguments yields one
// overload per accepted argument count.
struct Overload {
    std::vector<Parameter> parameters;
    const TypeRef* result = nullptr;
    Invoker invoke = nullptr;
};

// An overload set; the caller chooses (by argument count and the far side's types).
struct Operation {
    std::string name;
    std::vector<Overload> overloads;
};

struct EnumMember {
    std::string name;
    int64_t value = 0;
};

struct TypeInfo;

// A registered public base after the first, which a type also is outside its base chain (as a
// component is the interface it implements). Scripts' prototype chains follow the base chain;
// conversions to an interface go through `toInterface`.
struct Interface {
    const std::type_info* type = nullptr;
    const TypeInfo* info = nullptr;  // resolved when the type is registered
    void* (*toInterface)(void* self) = nullptr;
};

// Everything reflected about one class, struct or enum.
struct TypeInfo {
    std::string fullName;    // "Common::Event::GlobalEvent"
    std::string scriptName;  // "Common.Event.GlobalEvent"
    std::string name;        // "GlobalEvent"
    TypeCategory category = TypeCategory::Class;
    const TypeRef* type = nullptr;  // the type by value; its `type` is the C++ type_info
    // The direct base, resolved when the type is registered (bases register first), and the
    // pointer conversion from this type to it.
    const std::type_info* baseType = nullptr;
    const TypeInfo* base = nullptr;
    void* (*toBase)(void* self) = nullptr;
    std::vector<Interface> interfaces;
    std::string enclosing;                // full name of the enclosing type, if nested
    std::vector<const TypeInfo*> nested;  // filled as nested types register

    std::vector<Field> fields;
    std::vector<Property> properties;
    std::vector<Operation> operations;
    std::vector<Overload> constructors;
    std::vector<Field> staticFields;
    std::vector<Property> staticProperties;
    std::vector<Operation> staticOperations;
    std::vector<EnumMember> enumMembers;
    // Read-only properties known per instance rather than per type (a configuration record's
    // fields): writes the value of `name` to `out` and returns true, or returns false when the
    // instance has no such property. Set for classes that declare ReadScriptProperty (bind.h).
    bool (*readDynamic)(void* self, std::string_view name, Sink& out) = nullptr;
    // The names readDynamic answers for `self`, in order.
    std::vector<std::string> (*dynamicNames)(void* self) = nullptr;

    // Concrete default-constructible components: adds a new one to `entity`, running
    // `configure` before any hook of it (as Entity::AddComponent does).
    Component* (*addComponent)(Entity& entity,
                               const std::function<void(Component&)>& configure) = nullptr;
    // Other concrete default-constructible Platform::Object types: a new instance.
    std::unique_ptr<Object> (*createObject)() = nullptr;

    // True when this is `other` or derives from it, through bases or interfaces.
    bool IsDerivedFrom(const TypeInfo& other) const;
    // `self` (pointing at this type) as a pointer to `ancestor`; nullptr when not derived.
    void* Upcast(void* self, const TypeInfo& ancestor) const;

    // Members declared on this type itself (not its bases), or nullptr.
    const Field* FindField(std::string_view name) const;
    const Property* FindProperty(std::string_view name) const;
    const Operation* FindOperation(std::string_view name) const;
    const Field* FindStaticField(std::string_view name) const;
    const Property* FindStaticProperty(std::string_view name) const;
    const Operation* FindStaticOperation(std::string_view name) const;
    const EnumMember* FindEnumMember(std::string_view name) const;

  private:
    // Walks bases and interfaces to `ancestor`, converting `self` (when not null) on the way.
    bool Reach(void*& self, const TypeInfo& ancestor) const;
};

}  // namespace Platform::Reflect
