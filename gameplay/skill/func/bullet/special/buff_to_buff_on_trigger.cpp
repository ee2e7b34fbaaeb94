/*
 * Swaps one buff on the hit enemy for another, ending the old one before adding the new.
 */
#include "gameplay/skill/func/bullet/special/buff_to_buff_on_trigger.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BuffToBuffOnTrigger::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = triggerEnemy();
    // Holding the new buff already blocks the swap, so the old one stays; this also covers buffId
    // naming checkBuffName itself.
    if (!owner || !enemy || !SpecialHit::HasBuff(*enemy, checkBuffName) ||
        SpecialHit::HasBuff(*enemy, SpecialHit::BuffName(buffId))) {
        return;
    }
    // Ending a buff can run other code, so both objects are held by reference and tested again
    // before the add. If either is gone, the swap stops after the removal.
    Platform::Ref<Skill::Bullet> alive(owner);
    Platform::Ref<::Quorvel::Enemy::Live> target(enemy);
    enemy->buffTarget->EndBuff(checkBuffName);
    if (alive && target && SpecialHit::AddBuff(*alive, *target, buffId)) {
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
