/*
 * Spends a buff on the hit enemy to fire an emitter at it.
 */
#include "gameplay/skill/func/bullet/special/buff_to_bullet_on_trigger.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BuffToBulletOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    // Rolled before the enemy is looked at, so touches without a suitable enemy also use a roll.
    if (chance.skip()) {
        return;
    }
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    if (!enemy || enemy->isDead() || enemy->isDying()) {
        return;
    }
    Buff::BuffTarget* buffs = enemy->buffTarget.get();
    if (!buffs || !buffs->HasBuff(checkBuffName)) {
        return;
    }
    // The buff is ended before firing, so it is already gone when the new bullets are made.
    buffs->EndBuff(checkBuffName);
    Platform::Collider2D* avatar = enemy->colliderAvatar.get();
    // Without a hit collider, the enemy's own object is the place to fire from.
    EmitAndNote(emitter, avatar ? &avatar->entity() : &enemy->entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
