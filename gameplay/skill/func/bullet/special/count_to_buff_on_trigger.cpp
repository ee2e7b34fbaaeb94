/*
 * Keeps its progress on the enemy rather than on the bullet, so hits from different bullets with
 * the same countKey add up.
 */
#include "gameplay/skill/func/bullet/special/count_to_buff_on_trigger.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void CountToBuffOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!owner || !enemy || SpecialHit::HasBuff(*enemy, SpecialHit::BuffName(buffId))) {
        return;
    }
    const std::string execKey = countKey + "_exec";
    if (enemy->counter.GetCount(execKey) > 0) {
        return;
    }
    // With count 3, hits 1 and 2 return here and hit 3 goes on.
    if (enemy->counter.CountVal(countKey) < count) {
        return;
    }
    // Marked before the buff is added, so the mark stands whether or not AddBuff succeeds.
    enemy->counter.CountVal(execKey);
    if (SpecialHit::AddBuff(*owner, *enemy, buffId)) {
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
