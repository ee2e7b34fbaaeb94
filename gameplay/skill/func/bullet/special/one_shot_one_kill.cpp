/*
 * Kills the enemy a bullet touches, with no look at its life or at whether the hit dealt damage.
 */
#include "gameplay/skill/func/bullet/special/one_shot_one_kill.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void OneShotOneKill::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!owner || !enemy) {
        return;
    }
    // The number is for display; the kill itself comes from Execute on the next line.
    enemy->ShowDamage(kShown, owner->elementType, true);
    enemy->Execute();
    SpecialStats::ins().Note(SpecialFamily::Kill);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
