#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"

// Script components on scene objects, as operations of the objects for scripts
// (`entity.AddJsComponent(name)`). The lookups visit the script components from the last to
// the first (of the object, or of the object and its descendants in the engine's order) and
// run each one's Init() before asking `predicate` about its script object.

// Adds a JsBehaviour, runs its Init(name) and returns its script object (nothing when none
// was made).
QUORVEL_EXTENSION Platform::Value AddJsComponent(Platform::Entity& entity, std::string name);
// The first script object visited that passes `predicate`, or nothing.
QUORVEL_EXTENSION Platform::Value GetJsComponent(
    Platform::Entity& entity, Platform::Function<bool(Platform::Value)> predicate);
// The same over the object and its descendants (inactive ones too when `includeInactive`).
QUORVEL_EXTENSION Platform::Value GetJsComponentInChildren(
    Platform::Entity& entity, Platform::Function<bool(Platform::Value)> predicate,
    bool includeInactive);
// Every script object that passes, in visiting order; nothing when the object has no script
// component at all, empty when none passes.
QUORVEL_EXTENSION std::optional<std::vector<Platform::Value>> GetJsComponents(
    Platform::Entity& entity, Platform::Function<bool(Platform::Value)> predicate);
// The same over the object and its descendants.
QUORVEL_EXTENSION std::optional<std::vector<Platform::Value>> GetJsComponentsInChildren(
    Platform::Entity& entity, Platform::Function<bool(Platform::Value)> predicate,
    bool includeInactive);
