/*
 * Gives a killing hit a chance to drop the monster's loot, up to a cap shared through the battle
 * counter by the bullets with the same `limitKey`.
 */
#include "gameplay/skill/func/bullet/special/kill_drop_item.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* KillDropItem::counter() const {
    return BattleCounter();
}

void KillDropItem::OnBulletTrigger(Platform::Collider2D&) {
    Env* hub = env.get();
    Skill::Bullet* owner = bullet.get();
    // GetCount only reads, so testing the cap uses nothing up. With a limit of 0, a count of 0
    // already stops here.
    if (!hub || !owner || hub->counter.GetCount(limitKey) >= limit || !owner->IsKillEnemy(true)) {
        return;
    }
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!checkBuffName.empty() && !DiedWithBuff(*enemy, checkBuffName)) {
        return;
    }
    // Rolled after the other conditions, so only kills that qualify take a roll.
    if (chance.skip()) {
        return;
    }
    hub->counter.CountVal(limitKey);
    EnemyDropAndNote(*enemy);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
