#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Ends the bullet `time` seconds of game time after it is taken from its pool (the delayed
// call "Recover", made when enabled, before the bullet is started).
class RecoverByTime : public Base {
  public:
    // Seconds.
    float time = 0;

    void OnEnable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
