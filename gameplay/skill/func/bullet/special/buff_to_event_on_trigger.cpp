/*
 * Checks a touched object through its two collectors, and spends the buff only once the event is
 * known to have a receiver. The collector fields are overwritten on every touch, so they describe
 * the latest one even when it is refused.
 */
#include "gameplay/skill/func/bullet/special/buff_to_event_on_trigger.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BuffToEventOnTrigger::OnBulletTrigger(Platform::Collider2D& other) {
    buffTargetCol = other.entity().GetComponent<Buff::BuffTargetCollector>();
    eventTargetCol = other.entity().GetComponent<Common::Event::EventTargetCollector>();
    const Buff::BuffTargetCollector* buffs = buffTargetCol.get();
    Buff::BuffTarget* target = buffs ? buffs->buffTarget.get() : nullptr;
    // A local copy, so the check after EndBuff still concerns this touch's collector even if the
    // field is reassigned meanwhile.
    const Platform::Ref<Common::Event::EventTargetCollector> events = eventTargetCol;
    if (!target || !target->HasBuff(buffName) || !events || !HasEventHost(*events)) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Event);
    target->EndBuff(buffName);
    // Ending the buff runs its end reactions, which may take the collector away.
    if (const Common::Event::EventTargetCollector* collector = events.get()) {
        FireNamedEvent(*collector, eventName);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
