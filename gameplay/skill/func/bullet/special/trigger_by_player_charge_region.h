#pragma once

#include <string>

#include "common/event/event_target.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A charge that fills while the hero stands in the bullet's region: every travel visit of a
// collider tagged "Player" counts one second, whatever the region's interval, and fires
// `perSecEventName` on the bullet's own EventTarget; the visit that reaches `chargeSeconds` minus
// `chargeSecondsReduce` also fires `overEventName`, after which the region fires nothing more
// until the bullet is taken out of its pool again. The hero leaving restarts the count.
class TriggerByPlayerChargeRegion : public Base {
  public:
    // Visits (seconds) the hero must stay, before the cut.
    float chargeSeconds = 0;
    std::string perSecEventName;
    std::string overEventName;
    // The cut; copied from the bullet's ChargeTimeCutDown at every enable, when it has one.
    float chargeSecondsReduce = 0;
    float _alreadyChargeSeconds = 0;
    bool _chargeOverFlag = false;
    // The Region on the bullet, found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The bullet's own EventTarget, looked up at each visit.
    Platform::Ref<Common::Event::EventTarget> eventTargetCol;

    // Binds the stand step to the region's travel callback and the leave step to its leave
    // callback; a bullet without a Region is logged and never charges.
    void OnCreate() override;
    // Restarts the charge and takes the cut of a ChargeTimeCutDown on the bullet.
    void OnEnable() override;

  private:
    void Stand(Platform::Ref<Platform::Collider2D> col);
    void Leave(Platform::Ref<Platform::Collider2D> col);

    bool missingTargetLogged_ = false;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
