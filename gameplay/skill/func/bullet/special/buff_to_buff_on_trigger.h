#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Turns one buff of the hit's enemy into another: an enemy that holds `checkBuffName` and not
// the buff named by `buffId` loses the first and gets `buffId`; the bullet's add-buff event is
// fired. No test of the enemy's life.
class BuffToBuffOnTrigger : public Base {
  public:
    std::string checkBuffName;
    int buffId = 0;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
