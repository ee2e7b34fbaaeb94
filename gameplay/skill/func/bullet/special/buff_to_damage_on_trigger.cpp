/*
 * Adds extra damage to a hit on a buffed enemy, worked out by Amount from the hit's running total.
 */
#include "gameplay/skill/func/bullet/special/buff_to_damage_on_trigger.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet::Special {

int BuffToDamageOnTrigger::Amount(int numType, int extDamage, int hitDamage) {
    if (numType == 0) {
        return extDamage;
    }
    // Multiplying first keeps small hits from vanishing: 33 damage at 10 percent gives 330 / 100 =
    // 3, while dividing first would give 0. The product has to fit in 32 bits for the percentage
    // to hold.
    return Platform::CheckedDiv(Platform::WrapMul(hitDamage, extDamage), 100);
}

void BuffToDamageOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!owner || !enemy || !SpecialHit::IsAlive(*enemy) ||
        !SpecialHit::HasBuff(*enemy, buffName)) {
        return;
    }
    // Taken before the extra damage joins the total: 200 so far at 50 percent deals 100, and later
    // components then see 300.
    int value = Amount(numType, extDamage, owner->hitData.damage);
    SpecialHit::Deal(*owner, *enemy, value);
    SpecialHit::AddToHit(bullet, value);
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
