#pragma once

#include <vector>

#include "gameplay/move/smooth_move_to_target.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Item {

class Attractor;

// The part of an item that the attractor can send flying to the hero with the item's
// SmoothMoveToTarget. While its object is active it is listed in the attractor's `collects`.
// Needs the hub when it is created.
class AttractableItem : public Platform::Component {
  public:
    // The colliders by which the magnet trigger finds the item; off while it is marked.
    std::vector<Platform::Ref<Platform::Collider2D>> cols;
    // The flight mover on the same object, found when the component is created.
    Platform::Ref<GamePlay::Func::SmoothMoveToTarget> MoveToTarget;
    // The hub, taken when the component is created.
    Platform::Ref<Env> env;

    // The hub's attractor, or nothing without a hub.
    Attractor* collector() const;
    // Unless the mover already has a target: sets it to `target`, disables `cols` and queues
    // the item (magnet queue when `onCol`, else the ordinary one).
    void MarkToAttract(Platform::Entity* target, bool onCol);
    // Enables the mover: the item flies from then on.
    void Attract();
    // Whether the mover is enabled.
    bool isMovingToTarget() const;

    void OnCreate() override;
    // Joins `collects`, stops and clears the mover and enables `cols`.
    void OnEnable() override;
    // Leaves `collects`.
    void OnDisable() override;
};

}  // namespace Quorvel::Item
