#pragma once

#include "gameplay/move/move_with_direction.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Turns the bullet about z to its direction mover's `dir` at each start (the counter-clockwise
// angle from the up axis, 360 for no turn); x and y rotation stay.
class MoveDirAngle : public Base {
  public:
    // The mover on the object, taken when made.
    Platform::Ref<GamePlay::Func::MoveWithDirection> moveDir;

    void OnCreate() override;
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
