#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Ends the bullet "duration" milliseconds of game time after its start (the delayed call
// "Recover", cancelled when the component is disabled).
class RecoverByDuration : public Base {
  public:
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
