#include "platform/serialize/instantiate_fixup.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/transform.h"
#include "platform/reflect/dynamic.h"

namespace Platform::Serialize {

namespace {

using Mapping = std::unordered_map<const Object*, Object*>;

bool IsReference(const Reflect::TypeRef* type) {
    return type && type->kind == Reflect::TypeKind::Instance &&
           type->passing != Reflect::Passing::Value && type->toObject;
}

bool HoldsReferences(const Reflect::TypeRef* type) {
    return IsReference(type) || (type && type->kind == Reflect::TypeKind::List && type->list &&
                                 type->list->add && IsReference(type->element));
}

// Pairs each object of the original tree with its copy. Instantiate skips components that are
// being destroyed or cannot be copied, so components pair in order by their C++ type.
void Pair(const Entity& original, Entity& copy, Mapping& mapping) {
    mapping[&original] = &copy;
    const auto& copied = copy.components();
    size_t next = 0;
    for (const auto& component : original.components()) {
        if (next < copied.size() && typeid(*component) == typeid(*copied[next])) {
            mapping[component.get()] = copied[next++].get();
        }
    }
    const auto& children = original.transform().children();
    const auto& copiedChildren = copy.transform().children();
    for (size_t i = 0; i < children.size() && i < copiedChildren.size(); ++i) {
        Pair(children[i]->entity(), copiedChildren[i]->entity(), mapping);
    }
}

// `value` with its instance replaced when it names an object of the original tree.
bool Remap(Reflect::Dynamic& value, const Mapping& mapping) {
    if (value.kind() != Reflect::Dynamic::Kind::Instance) {
        return false;
    }
    const Reflect::TypeRef& type = *value.instanceType();
    auto found = mapping.find(type.toObject(value.instance()));
    if (found == mapping.end()) {
        return false;
    }
    value = Reflect::Dynamic::Instance(type.fromObject(found->second), type,
                                       Reflect::Lifetime::Borrowed);
    return true;
}

void RemapField(void* self, const Reflect::Field& field, const Mapping& mapping,
                const Reflect::Registry& registry) {
    Reflect::DynamicWriter writer(&registry);
    field.get(self, writer);
    Reflect::Dynamic value = writer.Take();
    bool changed = false;
    if (value.kind() == Reflect::Dynamic::Kind::List) {
        std::vector<Reflect::Dynamic> items = value.items();
        for (Reflect::Dynamic& item : items) {
            changed = Remap(item, mapping) || changed;
        }
        value = Reflect::Dynamic::List(std::move(items));
    } else {
        changed = Remap(value, mapping);
    }
    if (changed) {
        field.set(self, value);
    }
}

// A plain value kept inside its owner (a settings struct such as a set of trigger relays),
// whose own fields may hold references.
bool IsNestedValue(const Reflect::TypeRef* type) {
    return type && type->kind == Reflect::TypeKind::Instance &&
           type->passing == Reflect::Passing::Value && !type->toObject;
}

// Remaps the reference fields of `self`, a `type`, and of the plain values it holds.
void RemapFields(void* self, const Reflect::TypeInfo& type, const Mapping& mapping,
                 const Reflect::Registry& registry) {
    for (const Reflect::TypeInfo* declaring : registry.BaseChain(type)) {
        void* part = type.Upcast(self, *declaring);
        for (const Reflect::Field& field : declaring->fields) {
            if (field.set && field.get && HoldsReferences(field.type)) {
                RemapField(part, field, mapping, registry);
            } else if (field.address && IsNestedValue(field.type)) {
                if (const Reflect::TypeInfo* nested = registry.Find(*field.type)) {
                    RemapFields(field.address(part), *nested, mapping, registry);
                }
            }
        }
    }
}

}  // namespace

void RemapCopiedReferences(const Entity& original, Entity& copy,
                           const Reflect::Registry& registry) {
    Mapping mapping;
    Pair(original, copy, mapping);
    for (const auto& [source, target] : mapping) {
        auto* component = dynamic_cast<Component*>(target);
        const Reflect::TypeInfo* type = component ? registry.Find(typeid(*component)) : nullptr;
        if (type) {
            RemapFields(type->type->fromObject(component), *type, mapping, registry);
        }
    }
}

void InstallInstantiateFixup(World& world, const Reflect::Registry& registry) {
    world.SetInstantiateFixup([&registry](const Entity& original, Entity& copy) {
        RemapCopiedReferences(original, copy, registry);
    });
}

}  // namespace Platform::Serialize
