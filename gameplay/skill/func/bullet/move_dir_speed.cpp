/*
 * Writes the mover's speed only at a start, so a change made in flight lasts until the next start.
 */
#include "gameplay/skill/func/bullet/move_dir_speed.h"

#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void MoveDirSpeed::OnCreate() {
    // Has to run, since it sets the bullet that attr() reads from.
    Base::OnCreate();
    moveDir = Platform::Ref<GamePlay::Func::MoveWithDirection>(
        entity().GetComponent<GamePlay::Func::MoveWithDirection>());
}

void MoveDirSpeed::OnBulletInit() {
    GamePlay::Func::MoveWithDirection* mover = moveDir.get();
    if (mover && attr()) {
        mover->speed = attr()->GetVal("startSpeed");
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
