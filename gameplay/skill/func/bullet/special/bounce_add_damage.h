#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A damage bonus that grows with each enemy hit of one bullet use: every hit that dealt
// damage adds `percent` to `totalPercent`, which becomes the damage component's `percentAdd`
// (cut), so the bonus counts from the next hit on.
class BounceAddDamage : public Base {
  public:
    // Percent per hit.
    float percent = 0;
    // Percent gathered in this use; 0 at each start.
    float totalPercent = 0;
    // The bullet's damage component, taken when made; may be none.
    Platform::Ref<Damage> damageComp;

    void OnCreate() override;
    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
