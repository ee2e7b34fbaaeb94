#pragma once

#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "platform/core/component.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The trigger set through which a bullet notices the hero: its colliders are on while the
// component is enabled and off while it is disabled. EventOnTriggerPlayer and
// PlayerTriggerBulletEvent add their touch handlers to `tris`.
class TriggerPlayer : public Platform::Component {
  public:
    // The relays of the set (settings).
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> tris;

    // Switches the colliders of `tris` on, last to first.
    void OnEnable() override;
    // Switches them off, last to first.
    void OnDisable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
