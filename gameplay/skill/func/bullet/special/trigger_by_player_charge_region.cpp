/*
 * Turns the visits of a bullet's region into a charge that fires one event per visit and another
 * when it is full. OnCreate hooks Stand and Leave to the region, and OnEnable resets the state
 * they share, the count and the over flag. Once the flag is set, both steps do nothing until the
 * next enable.
 */
#include "gameplay/skill/func/bullet/special/trigger_by_player_charge_region.h"

#include "gameplay/skill/func/bullet/special/charge_time_cut_down.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {
void TriggerByPlayerChargeRegion::OnCreate() {
    Base::OnCreate();
    region = HookRegion(*this, {.travel = Guarded(this, &TriggerByPlayerChargeRegion::Stand),
                                .leave = Guarded(this, &TriggerByPlayerChargeRegion::Leave)});
}

void TriggerByPlayerChargeRegion::OnEnable() {
    Base::OnEnable();
    _chargeOverFlag = false;
    _alreadyChargeSeconds = 0;
    // Without a ChargeTimeCutDown, the value already in chargeSecondsReduce stays.
    if (const auto* cut = entity().GetComponent<ChargeTimeCutDown>()) {
        chargeSecondsReduce = cut->chargeSecondsReduce;
    }
}

void TriggerByPlayerChargeRegion::Stand(Platform::Ref<Platform::Collider2D> col) {
    if (_chargeOverFlag || !HasTag(col.get(), kPlayerTag)) {
        return;
    }
    // The visit counts even when no EventTarget is found below.
    _alreadyChargeSeconds += 1;
    eventTargetCol = entity().GetComponent<Common::Event::EventTarget>();
    Platform::Ref<Common::Event::EventTarget> target = eventTargetCol;
    if (!target) {
        if (!missingTargetLogged_) {
            missingTargetLogged_ = true;
            Platform::Log::WarningF(
                "TriggerByPlayerChargeRegion on '{}': the bullet has no Common::Event::EventTarget "
                "to fire '{}' on; its charge fires nothing",
                entity().name(), perSecEventName);
        }
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Trigger);
    const Platform::Ref<TriggerByPlayerChargeRegion> self(this);
    // Copies of the names: a listener may destroy this component while they are in use.
    target->Trigger(std::string(perSecEventName));
    // With chargeSeconds 5 and a cut of 2, the third visit reaches 3 and fires both events. `self`
    // is tested first because the listener just called may have destroyed this component, and the
    // rest of the condition reads its fields.
    if (self && target && _alreadyChargeSeconds >= chargeSeconds - chargeSecondsReduce) {
        _chargeOverFlag = true;
        target->Trigger(std::string(overEventName));
    }
}

void TriggerByPlayerChargeRegion::Leave(Platform::Ref<Platform::Collider2D> col) {
    if (!_chargeOverFlag && HasTag(col.get(), kPlayerTag)) {
        _alreadyChargeSeconds = 0;
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
