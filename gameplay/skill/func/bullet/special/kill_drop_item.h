#pragma once

#include <string>

#include "common/func/chance.h"
#include "common/func/counter.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Loot on kills, capped per battle: while the battle count of `limitKey` is below `limit`, a
// killing hit (of an enemy that died holding `checkBuffName`, when that is set) that passes
// `chance` counts `limitKey` and lets the script layer drop the monster's loot where the enemy
// is. Failed rolls do not count toward the cap.
class KillDropItem : public Base {
  public:
    Common::Func::Chance chance;
    std::string checkBuffName;
    int limit = 0;
    std::string limitKey;

    // The battle counter (Env.counter); nothing outside a battle.
    Common::Func::Counter<std::string>* counter() const;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
