#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Pushes each touched enemy away from the bullet with the force of the attribute "beatBack", read
// at each start.
class BeatBack : public Base {
  public:
    float beatBack = 0;

    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet
