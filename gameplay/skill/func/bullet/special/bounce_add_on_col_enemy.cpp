/*
 * Grants extra bounces for damaging hits on enemies with a given buff, leaving the count and its
 * limit to AddLimitedBounce.
 */
#include "gameplay/skill/func/bullet/special/bounce_add_on_col_enemy.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/bounce_limit.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BounceAddOnColEnemy::OnCreate() {
    Base::OnCreate();
    bounceComp = Platform::Ref<Bullet::Bounce>(entity().GetComponent<Bullet::Bounce>());
}

void BounceAddOnColEnemy::OnBulletInit() {
    // The limit applies to one use, so a reused bullet can earn its bounces again.
    bounceCount = 0;
}

void BounceAddOnColEnemy::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    Bullet::Bounce* bounce = bounceComp.get();
    if (!owner || !bounce || !owner->HitEnemy()) {
        return;
    }
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    Buff::BuffTarget* target = enemy ? enemy->buffTarget.get() : nullptr;
    if (!target || !target->HasBuff(checkBuffName)) {
        return;
    }
    // bounceCount is passed by reference and raised there. With addLimit 2 and addBounce 1, the
    // first two matching hits give one bounce each and the third gives none.
    AddLimitedBounce(*bounce, bounceCount, addLimit, addBounce);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
