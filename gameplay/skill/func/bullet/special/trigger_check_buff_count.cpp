/*
 * On each bullet trigger, counts toward countEffect if the enemy has a buff target holding
 * checkBuffName; no enemy or no buff target counts nothing.
 */
#include "gameplay/skill/func/bullet/special/trigger_check_buff_count.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void TriggerCheckBuffCount::OnBulletTrigger(Platform::Collider2D&) {
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    Buff::BuffTarget* buffs = enemy ? enemy->buffTarget.get() : nullptr;
    if (buffs && buffs->HasBuff(checkBuffName)) {
        countEffect.Count();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
