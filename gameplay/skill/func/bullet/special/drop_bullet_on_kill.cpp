/*
 * Fires the emitter at the touched object on a kill, a limited number of times per bullet start.
 */
#include "gameplay/skill/func/bullet/special/drop_bullet_on_kill.h"

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DropBulletOnKill::OnBulletInit() {
    emitCount = 0;
}

void DropBulletOnKill::OnBulletTrigger(Platform::Collider2D& other) {
    Skill::Bullet* owner = bullet.get();
    // With timeLimit 2 the third kill stops here; 0 fires nothing.
    if (!owner || !owner->IsKillEnemy(true) || emitCount >= timeLimit) {
        return;
    }
    EmitAndNote(emitter, &other.entity());
    ++emitCount;
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
