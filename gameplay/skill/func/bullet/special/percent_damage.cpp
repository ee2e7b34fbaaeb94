/*
 * Adds damage based on the enemy's maximum life to a bullet's hit.
 */
#include "gameplay/skill/func/bullet/special/percent_damage.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PercentDamage::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    // An enemy with no life left, or already dying, takes no extra damage and adds none to the
    // hit.
    if (!owner || !enemy || enemy->hp() <= 0 || enemy->isDying()) {
        return;
    }
    float p = SpecialHit::PercentOr(map, enemy->type(), percent);
    // Computed once, so the amount dealt and the amount added to the hit's total are the same
    // number.
    int value = SpecialHit::PercentOfLife(p, enemy->maxHp, owner->damageScale);
    SpecialHit::Deal(*owner, *enemy, value);
    SpecialHit::AddToHit(bullet, value);
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
