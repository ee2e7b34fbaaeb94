#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Counts the hits on each enemy in the enemy's own per-life counter (Live::counter) under
// `countKey`; the `count`-th hit puts buff `buffId` on it, fires the bullet's add-buff event
// and marks `countKey` + "_exec", after which that enemy never gets the buff through this key
// again in its life. An enemy holding the buff already is not counted.
class CountToBuffOnTrigger : public Base {
  public:
    int buffId = 0;
    // Hits needed.
    int count = 0;
    std::string countKey;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
