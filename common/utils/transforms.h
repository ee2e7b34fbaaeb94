#pragma once

#include <glm/vec3.hpp>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/reflect/markers.h"

// Scene-object and transform helpers. World units; Euler angles in degrees.
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// Instantiates `template_` (nothing gives nullptr) under `Parent` (nullptr: the active scene's
// root), puts it at `Pos` (local position when `isLocal`, else world position), with local scale
// (1, 1, 1) and local rotation (0, 0, 0). Returns the copy.
Platform::Entity* AddChild(Platform::Entity* Parent, const Platform::Entity* template_,
                           const glm::vec3& Pos, bool isLocal);

// The input of SetTransformProperty; an absent vector leaves its value as it is.
struct TransformProperty {
    Platform::Transform* target = nullptr;
    Platform::Transform* parent = nullptr;  // nullptr: no parent
    std::optional<glm::vec3> localPos;
    std::optional<glm::vec3> worldPos;  // used only when localPos is absent
    std::optional<glm::vec3> localEuler;
    std::optional<glm::vec3> localScale;
};
// Moves `prop.target` under `prop.parent` keeping its world position, then sets its local or
// world position, its local Euler angles and its local scale as given. Without a target it
// logs an error and changes nothing.
void SetTransformProperty(const TransformProperty& prop);

// Calls `cb` once with each child `trans` has when the call starts, first child first. `cb`
// may detach or destroy children: a child destroyed at once before its turn is skipped.
QUORVEL_EXTENSION void TraversalAllChild(Platform::Transform& trans,
                                         const Platform::Function<void(Platform::Transform&)>& cb);
// Destroys every child object of `transform` at the end of the frame.
QUORVEL_EXTENSION void RemoveAllChild(Platform::Transform& transform);
// The number of direct children whose object is active in the hierarchy.
QUORVEL_EXTENSION int GetActiveChildCount(const Platform::Transform& trans);
// Makes `trans` face `pos` along x: local scale x becomes -|x| when `pos` lies to the right
// (greater world x), +|x| when to the left, and stays when the two x are equal.
QUORVEL_EXTENSION void FacingToPos(Platform::Transform& trans, const glm::vec3& pos);

namespace detail {
inline Platform::Component* AsComponent(Platform::Component* component) {
    return component;
}
template <class T>
Platform::Component* AsComponent(const Platform::Ref<T>& component) {
    return component.get();
}
// Whether `component`'s world position lies within `distance` of `targetPos` in x and y.
bool InRangeXY(const Platform::Component& component, const glm::vec3& targetPos, float distance);
}  // namespace detail

// Scans `comps` (pointers or Refs to components) from the last to the first and stops at the
// first within `distance` of `targetPos` in x and y: its transform into `trans`, and true;
// otherwise nullptr and false. Missing or destroyed entries are passed over.
template <class Components>
bool GetInRangeTransform(const Components& comps, const glm::vec3& targetPos, float distance,
                         Platform::Transform*& trans) {
    trans = nullptr;
    for (auto it = std::rbegin(comps); it != std::rend(comps); ++it) {
        Platform::Component* component = detail::AsComponent(*it);
        if (component && detail::InRangeXY(*component, targetPos, distance)) {
            trans = &component->transform();
            return true;
        }
    }
    return false;
}

// A new list in `transforms` of the transforms of every component of `comps` within `distance`
// of `targetPos` in x and y, from the last component to the first; true when it is not empty.
// The pointers are for the current call; missing or destroyed entries are passed over.
template <class Components>
bool GetInRangeTransforms(const Components& comps, const glm::vec3& targetPos, float distance,
                          std::vector<Platform::Transform*>& transforms) {
    transforms.clear();
    for (auto it = std::rbegin(comps); it != std::rend(comps); ++it) {
        Platform::Component* component = detail::AsComponent(*it);
        if (component && detail::InRangeXY(*component, targetPos, distance)) {
            transforms.push_back(&component->transform());
        }
    }
    return !transforms.empty();
}

}  // namespace Common::Utils
