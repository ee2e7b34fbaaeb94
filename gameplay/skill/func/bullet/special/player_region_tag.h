#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"

namespace Quorvel::Buff {
class BuffTarget;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// While enabled, marks the hero while it stands in the Region of the bullet's object: a
// collider tagged "Player" that enters adds one count of buff `buffId` to the hero's
// BuffTarget (AddTag); one that leaves takes one count of that buff's name away (EndTag).
// Nothing while the hero has no BuffTarget.
class PlayerRegionTag : public Base {
  public:
    int buffId = 0;
    // Found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The hero's BuffTarget, found when created (and looked for again while missing).
    Platform::Ref<Buff::BuffTarget> playerBuffTarget;

    void OnEnterRegion(Platform::Ref<Platform::Collider2D> col);
    void OnLeaveRegion(Platform::Ref<Platform::Collider2D> col);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The hero's holder when `col` is tagged "Player"; else nothing.
    Buff::BuffTarget* HeroFor(const Platform::Ref<Platform::Collider2D>& col);

    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
