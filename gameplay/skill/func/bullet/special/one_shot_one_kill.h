#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Every hit on an enemy kills it outright: a critical floating 999999 in the bullet's
// element, then Live::Execute, whatever the enemy's life.
class OneShotOneKill : public Base {
  public:
    // The number shown.
    static constexpr int kShown = 999999;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
