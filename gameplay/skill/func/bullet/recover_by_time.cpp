/*
 * Schedules the bullet's recovery on every enable, so a reused bullet gets a fresh delay each
 * time.
 */
#include "gameplay/skill/func/bullet/recover_by_time.h"

#include "gameplay/skill/bullet.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Skill::Func::Bullet {

void RecoverByTime::OnEnable() {
    Base::OnEnable();
    Platform::Ref<Skill::Bullet> owner = bullet;
    // The delay comes from the component's own field, so no attributes are needed at this point.
    Platform::Invoke(*this, "Recover", time, [owner] {
        if (Skill::Bullet* b = owner.get()) {
            b->Recover();
        }
    });
}

}  // namespace Quorvel::Skill::Func::Bullet
