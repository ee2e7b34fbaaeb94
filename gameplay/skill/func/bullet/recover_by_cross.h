#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Ends the bullet after "cross" enemy hits (contacts that dealt damage; so it must follow the
// damage component in the template).
class RecoverByCross : public Base {
  public:
    int cross = 0;
    int count = 0;

    // cross += crossCount; for scripts and graphs.
    void AddCross(int crossCount);

    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet
