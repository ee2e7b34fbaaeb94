/*
 * Looks up the collector on the touched object and fires the configured name through it when it
 * has a host for events.
 */
#include "gameplay/skill/func/bullet/special/enemy_event_on_trigger.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EnemyEventOnTrigger::OnBulletTrigger(Platform::Collider2D& other) {
    // Replaced on every touch, so an object without a collector clears the previous one.
    eventTargetCol = other.entity().GetComponent<Common::Event::EventTargetCollector>();
    const Common::Event::EventTargetCollector* collector = eventTargetCol.get();
    // Tested before the note, so touches that can receive no event are not counted.
    if (collector && HasEventHost(*collector)) {
        SpecialStats::ins().Note(SpecialFamily::Event);
        FireNamedEvent(*collector, eventName);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
