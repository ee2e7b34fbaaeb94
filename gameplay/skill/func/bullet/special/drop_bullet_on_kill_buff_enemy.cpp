/*
 * Emits at the touched collider when a hit kills an enemy that died holding the configured buff;
 * nothing is kept between hits.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_kill_buff_enemy.h"

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnKillBuffEnemy::OnBulletTrigger(Platform::Collider2D& other) {
    Skill::Bullet* owner = bullet.get();
    // The tests run left to right, so triggerEnemy() is dereferenced only after IsKillEnemy(true)
    // has passed.
    if (!owner || !owner->IsKillEnemy(true) || !DiedWithBuff(*triggerEnemy(), checkBuffName)) {
        return;
    }
    EmitAndNote(emitter, &other.entity());
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
