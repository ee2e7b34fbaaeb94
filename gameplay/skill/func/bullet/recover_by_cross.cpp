/*
 * Counts damaging contacts from zero at each start and ends the bullet from inside the contact
 * hook.
 */
#include "gameplay/skill/func/bullet/recover_by_cross.h"

#include "gameplay/skill/bullet.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet {

void RecoverByCross::AddCross(int crossCount) {
    cross = Platform::WrapAdd(cross, crossCount);
}

void RecoverByCross::OnBulletInit() {
    if (attr()) {
        cross = Platform::TruncateToInt(attr()->GetVal("cross"));
    }
    count = 0;
}

void RecoverByCross::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    if (!owner || !owner->HitEnemy()) {
        return;
    }
    count = Platform::WrapAdd(count, 1);
    // With `cross` 3 the third hit ends the bullet; 0 and 1 both end it at the first.
    if (count >= cross) {
        owner->Recover();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
