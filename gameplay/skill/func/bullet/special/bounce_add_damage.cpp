/*
 * Builds up a damage bonus over the hits of one bullet use and writes it to the bullet's damage
 * component.
 */
#include "gameplay/skill/func/bullet/special/bounce_add_damage.h"

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BounceAddDamage::OnCreate() {
    Base::OnCreate();
    damageComp = Platform::Ref<Damage>(entity().GetComponent<Damage>());
}

void BounceAddDamage::OnBulletInit() {
    totalPercent = 0;
}

void BounceAddDamage::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    if (!owner || !owner->HitEnemy()) {
        return;
    }
    totalPercent += percent;
    if (Damage* damage = damageComp.get()) {
        // The fraction stays in totalPercent and just the written value is cut: with percent at
        // 12.5, three hits give 12, 25 and 37, where adding cut values would give 36.
        damage->percentAdd = Platform::TruncateToInt(totalPercent);
    }
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
