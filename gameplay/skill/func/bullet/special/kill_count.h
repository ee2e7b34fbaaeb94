#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/count_effect.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Counts every killing hit toward `countEffect`.
class KillCount : public Base {
  public:
    CountEffect countEffect;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
