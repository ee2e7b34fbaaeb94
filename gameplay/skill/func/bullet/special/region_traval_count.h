#pragma once

#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// At each init, hands the region of the bullet as many travel receivers as emitter `emitterId`
// fires bullets: the region's `travalCount` becomes the emitter's attribute "num" cut to a
// whole number. Nothing changes while the emitter is not registered.
class RegionTravalCount : public Base {
  public:
    // The Env.emitters key of the emitter whose "num" is read.
    int emitterId = 0;
    // The Region on the bullet, found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The emitter found at the last init, or nothing.
    Platform::Ref<Emitter> emitter;

    // Finds the region; a bullet without one is logged and never changes a count.
    void OnCreate() override;
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
