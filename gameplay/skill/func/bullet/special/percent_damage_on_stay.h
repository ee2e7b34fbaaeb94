#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// While enabled, each travel visit of the Region on the bullet's object deals a living enemy
// inside (a collider tagged "Enemy" with a Live) `percent` of its maxHp. The hit's damage
// total is not touched. Without a Region on the object it logs once and does nothing.
class PercentDamageOnStay : public Base {
  public:
    // Percent of maxHp.
    float percent = 0;
    // The Region of the bullet's object, found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy of the last visit.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;

    // One travel visit of `col`.
    void OnTraval(Platform::Ref<Platform::Collider2D> col);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
