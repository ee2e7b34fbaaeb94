#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/entity.h"
#include "platform/reflect/convert.h"
#include "platform/reflect/convert_callables.h"
#include "platform/reflect/convert_containers.h"
#include "platform/reflect/convert_task.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/type_info.h"

// Building blocks of the generated registration code (tools/reflect): the generator spells
// each call, these templates do the typed work.
namespace Platform::Reflect {

// The factories of a concrete default-constructible component or Platform::Object type.
template <class C>
void SetFactories(TypeInfo& info) {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        if constexpr (std::is_base_of_v<Component, C>) {
            info.addComponent = [](Entity& entity,
                                   const std::function<void(Component&)>& configure) {
                return static_cast<Component*>(
                    entity.AddComponent<C>([&](C& component) { configure(component); }));
            };
        } else if constexpr (std::is_base_of_v<Object, C>) {
            info.createObject = []() -> std::unique_ptr<Object> { return std::make_unique<C>(); };
        }
    }
}

// Classes whose properties differ per instance declare
//   bool ReadScriptProperty(std::string_view name, Sink& out) const;
//   std::vector<std::string> ScriptPropertyNames() const;
// (hidden from the generator); they become TypeInfo::readDynamic and dynamicNames.
template <class C>
void SetDynamicProperties(TypeInfo& info) {
    if constexpr (requires(const C& c, std::string_view name, Sink& out) {
                      { c.ReadScriptProperty(name, out) } -> std::same_as<bool>;
                      { c.ScriptPropertyNames() } -> std::same_as<std::vector<std::string>>;
                  }) {
        info.readDynamic = [](void* self, std::string_view name, Sink& out) {
            return static_cast<const C*>(self)->ReadScriptProperty(name, out);
        };
        info.dynamicNames = [](void* self) {
            return static_cast<const C*>(self)->ScriptPropertyNames();
        };
    }
}

// A descriptor for the C++ type C with its names and category; members are added after.
template <class C>
TypeInfo NewType(std::string fullName, std::string scriptName, std::string name,
                 TypeCategory category, std::string enclosing = {}) {
    TypeInfo info;
    info.fullName = std::move(fullName);
    info.scriptName = std::move(scriptName);
    info.name = std::move(name);
    info.category = category;
    info.type = &Convert<C>::Describe();
    info.enclosing = std::move(enclosing);
    SetFactories<C>(info);
    SetDynamicProperties<C>(info);
    return info;
}

template <class C, class Base>
void SetBase(TypeInfo& info) {
    static_assert(std::is_base_of_v<Base, C>);
    info.baseType = &typeid(Base);
    info.toBase = [](void* self) -> void* { return static_cast<Base*>(static_cast<C*>(self)); };
}

template <class C, class I>
void AddInterface(TypeInfo& info) {
    static_assert(std::is_base_of_v<I, C>);
    info.interfaces.push_back(Interface{&typeid(I), nullptr, [](void* self) -> void* {
                                            return static_cast<I*>(static_cast<C*>(self));
                                        }});
}

[[noreturn]] void ThrowCountMismatch(const Arguments& arguments, size_t count);

// Throws unless the call passes exactly `count` arguments.
inline void ExpectCount(const Arguments& arguments, size_t count) {
    if (arguments.Count() != count) {
        ThrowCountMismatch(arguments, count);
    }
}

template <class M>
struct MemberPointer;
template <class C, class F>
struct MemberPointer<F C::*> {
    using Class = C;
    using Type = F;
};

// The field `Member` (a pointer to data member) under `name`; settable unless const or not
// assignable.
template <auto Member>
Field MakeField(std::string name) {
    using C = typename MemberPointer<decltype(Member)>::Class;
    using F = typename MemberPointer<decltype(Member)>::Type;
    Field field;
    field.name = std::move(name);
    field.type = &Convert<std::remove_cv_t<F>>::Describe();
    field.address = [](void* self) -> void* {
        return const_cast<std::remove_cv_t<F>*>(&(static_cast<C*>(self)->*Member));
    };
    field.get = [](void* self, Sink& out) { WriteResult<F&>(out, static_cast<C*>(self)->*Member); };
    if constexpr (!std::is_const_v<F> && std::is_copy_assignable_v<F>) {
        field.set = [](void* self, const Source& value) {
            static_cast<C*>(self)->*Member = ReadAs<F>(value);
        };
    }
    return field;
}

// The static data member `Variable` under `name`.
template <auto* Variable>
Field MakeStaticField(std::string name) {
    using F = std::remove_pointer_t<decltype(Variable)>;
    Field field;
    field.name = std::move(name);
    field.type = &Convert<std::remove_cv_t<F>>::Describe();
    field.address = [](void*) -> void* { return const_cast<std::remove_cv_t<F>*>(Variable); };
    field.get = [](void*, Sink& out) { WriteResult<F&>(out, *Variable); };
    if constexpr (!std::is_const_v<F> && std::is_copy_assignable_v<F>) {
        field.set = [](void*, const Source& value) { *Variable = ReadAs<F>(value); };
    }
    return field;
}

// The implicit default constructor of C, when C has one.
template <class C>
std::vector<Overload> DefaultConstructors() {
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        return {Overload{{}, &TypeOf<C>(), [](void*, const Arguments& arguments, Sink& out) {
                             ExpectCount(arguments, 0);
                             out.WriteInstance(new C(), TypeOf<C>(), Lifetime::Owned);
                         }}};
    } else {
        return {};
    }
}

}  // namespace Platform::Reflect
