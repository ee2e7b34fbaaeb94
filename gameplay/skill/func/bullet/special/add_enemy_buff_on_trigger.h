#pragma once

#include <string>
#include <vector>

#include "common/func/chance.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Each touch rolls `chance` (before any test of the enemy, so every touch draws once); on a
// pass, a hit enemy that is neither dying nor dead and holds none of `mutexBuffName` gets buff
// `buffId`, and the bullet's add-buff event is fired. Nothing at all while `buffId` is 0.
class AddEnemyBuffOnTrigger : public Base {
  public:
    Common::Func::Chance chance;
    int buffId = 0;
    // Buffs that block the add; empty names are ignored.
    std::vector<std::string> mutexBuffName;

    // For the script layer: a new chance of `rand` percent, buff `buffId`, no blocking buffs.
    void initData(float rand, int buffId);

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
