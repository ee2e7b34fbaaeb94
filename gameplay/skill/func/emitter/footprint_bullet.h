#pragma once

#include <string>

#include "gameplay/skill/func/emitter/base.h"
#include "gameplay/stage/footprint.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Emitter {

// A trail of bullets behind a moving emitter: its Footprint spawns one of the emitter's
// bullets at the object's position (z 0, under the hub's objLayer) every spacing, unless a
// collider tagged `checkTag` already lies there.
class FootprintBullet : public Base {
  public:
    std::string checkTag;
    // The footprint on the object, taken when made.
    Platform::Ref<GamePlay::Func::Footprint> footprint;

    void OnCreate() override;
};

}  // namespace Quorvel::Skill::Func::Emitter
