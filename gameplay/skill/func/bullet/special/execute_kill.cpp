/*
 * Checks a bullet's hit against a life threshold and kills the enemy outright when its remaining
 * share is strictly below it. OnBulletTrigger picks the percent for the monster type, and Executes
 * decides on numbers alone.
 */
#include "gameplay/skill/func/bullet/special/execute_kill.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

bool ExecuteKill::Executes(float p, int hp, int maxHp) {
    // Without the test on p, a threshold of 0 would pass for a negative hp, since 0 > -5.
    if (maxHp <= 0 || !(p > 0)) {
        return false;
    }
    // 29 of 200 is 14.5, so 15 percent executes; 30 of 200 is exactly 15 and does not.
    float share = static_cast<float>(hp) * 100.0f / static_cast<float>(maxHp);
    return p > share;
}

void ExecuteKill::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    if (!owner || !owner->HitEnemy()) {
        return;
    }
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!enemy) {
        return;
    }
    float p = SpecialHit::PercentOr(map, enemy->type(), percent);
    if (!Executes(p, enemy->hp(), enemy->maxHp)) {
        return;
    }
    enemy->Execute();
    SpecialStats::ins().Note(SpecialFamily::Kill);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
