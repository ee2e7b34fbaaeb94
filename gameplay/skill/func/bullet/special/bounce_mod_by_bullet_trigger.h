#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/bounce.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Extra bounces for touching other bullets of a shape: each touch of a collider whose
// BulletCollector's bullet has the configured Skillshape `shape` counts, and while the count
// is at most `addLimit` the bullet's Bounce gains `addBounce`. Does nothing on a bullet without
// a Bounce.
class BounceModByBulletTrigger : public Base {
  public:
    // A cfg::SkillShapeType.
    int shape = 0;
    // Counted touches in this use; 0 at each start.
    int bounceCount = 0;
    int addBounce = 0;
    // The collector of the last bullet touched.
    Platform::Ref<BulletCollector> bulletCol;
    // The bullet's Bounce, taken when made; may be none.
    Platform::Ref<Bullet::Bounce> bounceComp;
    int addLimit = 0;

    void OnCreate() override;
    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
