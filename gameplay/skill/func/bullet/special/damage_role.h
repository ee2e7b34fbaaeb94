#pragma once

#include "common/event/func/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// An event relay that hurts the hero: each listened name deals `damage` through the
// GetSpecialDamage of the hero's Player::GetDamage (on Env.player); nothing without one.
class DamageRole : public Common::Event::Func::Base {
  public:
    int damage = 0;

    void ProcessEvent(const Platform::Value& arg) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
