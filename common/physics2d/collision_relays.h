#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/physics/collision2d.h"

namespace Common::Physics2D {

// Handlers of a collision contact, called with the collision record, in the order added.
using CollisionHandler = Platform::Delegate<void(const Platform::Collision2D&)>;

// Base of the collision relays: passes collision contacts of the collider on its entity to
// `OnCollision`. Handlers are run-time subscriptions: a copy starts without them, and destroying
// the relay clears them.
class CollisionRelay : public Platform::Component {
  public:
    CollisionRelay() = default;
    CollisionRelay(const CollisionRelay& other) : Component(other) {}

    // Called with the collision record of each contact relayed.
    CollisionHandler OnCollision;

    void OnDestroy() override { OnCollision.Clear(); }
};

// Passes on each collision that begins, only while this relay is enabled (contact hooks reach
// disabled components too).
class CollisionEnter final : public CollisionRelay {
  public:
    void OnCollisionEnter(const Platform::Collision2D& collision) override {
        if (enabled()) {
            OnCollision.Invoke(collision);
        }
    }
};

// Passes on each collision that ends, enabled or not.
class CollisionExit final : public CollisionRelay {
  public:
    void OnCollisionExit(const Platform::Collision2D& collision) override {
        OnCollision.Invoke(collision);
    }
};

// Passes on, once per physics step, each collision that continues, enabled or not.
class CollisionStay final : public CollisionRelay {
  public:
    void OnCollisionStay(const Platform::Collision2D& collision) override {
        OnCollision.Invoke(collision);
    }
};

}  // namespace Common::Physics2D
