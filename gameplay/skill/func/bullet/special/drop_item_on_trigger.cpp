/*
 * Passes the hit enemy to EnemyDropAndNote when the chance allows; the enemy is tested first, so a
 * touch without one makes no roll.
 */
#include "gameplay/skill/func/bullet/special/drop_item_on_trigger.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropItemOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!enemy || chance.skip()) {
        return;
    }
    EnemyDropAndNote(*enemy);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
