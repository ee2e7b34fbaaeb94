#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A hit that dealt damage executes the enemy (Live::Execute) when its life share,
// hp x 100 / maxHp in single precision, is below the percent p: the map's entry for its
// monster type, or `percent` when that entry is missing or 0. No limit on the monster type.
class ExecuteKill : public Base {
  public:
    // Percent of maxHp below which the enemy is executed.
    float percent = 0;
    // Percent per cfg::monsterType.
    TypeMap map;

    // Whether a threshold of `p` percent executes an enemy at `hp` of `maxHp`: p > 0 and
    // p > hp x 100 / maxHp in single precision. Never with a maxHp of 0 or less, where the
    // share is no number.
    static bool Executes(float p, int hp, int maxHp);

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
