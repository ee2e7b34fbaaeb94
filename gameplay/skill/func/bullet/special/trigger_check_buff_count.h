#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/count_effect.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Counts every hit of an enemy holding the buff `checkBuffName` toward `countEffect`.
class TriggerCheckBuffCount : public Base {
  public:
    CountEffect countEffect;
    std::string checkBuffName;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
