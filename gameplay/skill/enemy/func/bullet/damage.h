#pragma once

#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "platform/core/component.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Enemy::Func::Bullet {

// The hurt of an enemy bullet: a contact with a collider tagged "Player" deals
// bulletHarmReduce x atk of that collider's Player::GetDamage, rounded up, through
// GetDamage.GetSpecialDamage and, with `destroy`, returns the bullet to its pool. Other
// contacts are ignored; a "Player" collider without a GetDamage is logged and ignored.
class Damage : public Platform::Component {
  public:
    // Hit points before the hero's reduction (settings).
    int atk = 0;
    // Return the bullet to its pool after a hit (settings).
    bool destroy = false;
    // The trigger relays of the bullet's colliders (settings).
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> bulletTriggers;

    // Subscribes to every relay of bulletTriggers.
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnContact(Platform::Collider2D& other);

    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter>::Handler onContact_;
};

}  // namespace Quorvel::Skill::Enemy::Func::Bullet
