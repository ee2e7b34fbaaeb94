#pragma once

#include <string>

#include "common/func/chance.h"
#include "common/func/counter.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Gold on hits: while the battle count of `countKey` is below `limit`, a hit of an enemy that
// passes `chance` shows the gold effect at the enemy, counts `countKey` and hands `num` gold
// to the script layer.
class AddGoldOnTrigger : public Base {
  public:
    int num = 0;
    std::string countKey;
    int limit = 0;
    Common::Func::Chance chance;

    // The battle counter (Env.counter); nothing outside a battle.
    Common::Func::Counter<std::string>* counter() const;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
