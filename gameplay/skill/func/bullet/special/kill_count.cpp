/*
 * Passes a bullet's hit on to `countEffect` when the bullet reports a kill; without a bullet
 * nothing is counted.
 */
#include "gameplay/skill/func/bullet/special/kill_count.h"

#include "gameplay/skill/bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void KillCount::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    if (owner && owner->IsKillEnemy(true)) {
        countEffect.Count();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
