#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Reports the special effect `type` to the script layer at every start of the bullet
// (JsTool.AddSpecialEffect).
class DropBulletAddEffect : public Base {
  public:
    // A cfg::SpecialModelType.
    int type = 0;

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
