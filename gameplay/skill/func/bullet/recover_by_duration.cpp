/*
 * Schedules the bullet's recovery at each start, after a delay read from its attributes.
 */
#include "gameplay/skill/func/bullet/recover_by_duration.h"

#include "gameplay/skill/bullet.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Skill::Func::Bullet {

void RecoverByDuration::OnBulletInit() {
    if (!attr()) {
        return;
    }
    // The callback carries its own reference and resolves it on firing, so a bullet gone by then
    // is skipped.
    Platform::Ref<Skill::Bullet> owner = bullet;
    Platform::Invoke(*this, "Recover", attr()->GetVal("duration") / 1000, [owner] {
        if (Skill::Bullet* b = owner.get()) {
            b->Recover();
        }
    });
}

}  // namespace Quorvel::Skill::Func::Bullet
