#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/bounce.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Extra bounces for hitting buffed enemies: each hit that dealt damage to an enemy holding a
// buff named `checkBuffName` counts, and while the count is at most `addLimit` the bullet's
// Bounce gains `addBounce`. Does nothing on a bullet without a Bounce.
class BounceAddOnColEnemy : public Base {
  public:
    // Counted hits in this use; 0 at each start.
    int bounceCount = 0;
    int addLimit = 0;
    int addBounce = 0;
    std::string checkBuffName;
    // The bullet's Bounce, taken when made; may be none.
    Platform::Ref<Bullet::Bounce> bounceComp;

    void OnCreate() override;
    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
