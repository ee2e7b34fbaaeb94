#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Buff {
class BuffTarget;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// Every touch puts buff `buffId` on the hero (nothing while `buffId` is 0, or while the hero
// has no BuffTarget).
class AddPlayerBuffOnTrigger : public Base {
  public:
    int buffId = 0;
    // The hero's BuffTarget, found when created (and looked for again while missing).
    Platform::Ref<Buff::BuffTarget> player;

    void OnCreate() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
