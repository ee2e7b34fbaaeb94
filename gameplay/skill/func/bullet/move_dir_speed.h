#pragma once

#include "gameplay/move/move_with_direction.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Sets the direction mover's speed to the attribute "startSpeed" (units per second) at each start.
class MoveDirSpeed : public Base {
  public:
    // The mover on the object, taken when made.
    Platform::Ref<GamePlay::Func::MoveWithDirection> moveDir;

    void OnCreate() override;
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
