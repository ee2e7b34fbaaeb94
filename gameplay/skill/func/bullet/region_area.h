#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Sets the region's `scale` to the attribute "area" at each start.
class RegionArea : public Base {
  public:
    // The region on the object, taken when made.
    Platform::Ref<GamePlay::Func::Region> region;

    void OnCreate() override;
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
