#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Holds the cut of a charge: a TriggerByPlayerChargeRegion on the same bullet takes
// `chargeSecondsReduce` each time it is enabled. It does nothing of its own.
class ChargeTimeCutDown : public Base {
  public:
    // Seconds (visits) taken off the charge.
    float chargeSecondsReduce = 0;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
