#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Scales the bullet by the attribute "area" at each start: local scale (area, area, 1).
class Area : public Base {
  public:
    float area = 0;

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
