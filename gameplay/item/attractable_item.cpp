/*
 * Takes an item from lying on the ground to flying at the hero in two steps: marking gives the
 * mover its target and queues the item, and the attractor's queue later calls Attract, which
 * enables the mover. The mover's target doubles as the mark, its enabled flag as the sign of
 * flight.
 */
#include "gameplay/item/attractable_item.h"

#include <algorithm>

#include "gameplay/hub/env.h"
#include "gameplay/item/attractor.h"

namespace Quorvel::Item {

void AttractableItem::OnCreate() {
    MoveToTarget = Platform::Ref<GamePlay::Func::SmoothMoveToTarget>(
        entity().GetComponent<GamePlay::Func::SmoothMoveToTarget>());
    env = Platform::Ref<Env>(Env::ins());
}

Attractor* AttractableItem::collector() const {
    Env* hub = env.get();
    return hub ? hub->collector() : nullptr;
}

void AttractableItem::OnEnable() {
    if (Attractor* attractor = collector()) {
        attractor->collects.emplace_back(this);
    }
    if (auto* mover = MoveToTarget.get()) {
        // Clears what an earlier flight left: a target still set would make MarkToAttract ignore
        // the item.
        mover->setEnabled(false);
        mover->target = nullptr;
    }
    for (const auto& collider : cols) {
        if (collider) {
            collider->setEnabled(true);
        }
    }
}

void AttractableItem::OnDisable() {
    if (Attractor* attractor = collector()) {
        auto& list = attractor->collects;
        auto found = std::find(list.begin(), list.end(), Platform::Ref<AttractableItem>(this));
        if (found != list.end()) {
            list.erase(found);
        }
    }
}

void AttractableItem::MarkToAttract(Platform::Entity* target, bool onCol) {
    auto* mover = MoveToTarget.get();
    // A marked item is neither retargeted nor queued again from here, even while it still waits to
    // fly.
    if (!mover || mover->target) {
        return;
    }
    mover->target = Platform::Ref<Platform::Entity>(target);
    // Keeps the magnet trigger from finding the item again while it waits.
    for (const auto& collider : cols) {
        if (collider) {
            collider->setEnabled(false);
        }
    }
    if (Attractor* attractor = collector()) {
        if (onCol) {
            attractor->EnqueueOnCol(this);
        } else {
            attractor->Enqueue(this);
        }
    }
}

void AttractableItem::Attract() {
    if (auto* mover = MoveToTarget.get()) {
        mover->setEnabled(true);
    }
}

bool AttractableItem::isMovingToTarget() const {
    auto* mover = MoveToTarget.get();
    return mover && mover->enabled();
}

}  // namespace Quorvel::Item
