#pragma once

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/reflect/registry.h"

namespace Platform::Serialize {

// Points the references inside `copy` (a fresh Instantiate of `original`) that name objects of
// `original`'s tree at the matching objects of the copy: entities by their place in the tree,
// components by their place on their entity. It walks every reflected Ref<T> and T* field of
// the copied components, and lists of them, also inside the plain values they hold (a set of
// trigger relays); references outside the tree stay as they are.
void RemapCopiedReferences(const Entity& original, Entity& copy, const Reflect::Registry& registry);

// Makes `world`'s Instantiate call RemapCopiedReferences; `registry` must outlive the world.
void InstallInstantiateFixup(World& world, const Reflect::Registry& registry);

}  // namespace Platform::Serialize
