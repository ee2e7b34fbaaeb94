#pragma once

#include "common/func/chance.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Loot on hits: every hit of an enemy, killing or not, that passes `chance` lets the script
// layer drop that monster's loot where the enemy is (JsTool.EnemyDrop).
class DropItemOnTrigger : public Base {
  public:
    Common::Func::Chance chance;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
