#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Turns the bullet to the hero's facing at each start: local scale x := |x| x -Env.characterFacing.
class Facing : public Base {
  public:
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
