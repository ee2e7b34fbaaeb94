#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Each hit on a living enemy also deals a percent of its maxHp (the map's entry for its
// monster type, or `percent` when that entry is missing or 0), counted in the hit's damage.
class PercentDamage : public Base {
  public:
    // Percent of maxHp.
    float percent = 0;
    // Percent per cfg::monsterType.
    TypeMap map;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
