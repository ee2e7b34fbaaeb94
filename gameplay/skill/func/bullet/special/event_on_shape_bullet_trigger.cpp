/*
 * Filters touches reported by the bullet's TriggerByBullet down to one shape and a passed chance,
 * then hands the collider to the relay's Deliver. Creation hooks OnTouch to the trigger set, and
 * each touch looks up the other bullet's record for its shape.
 */
#include "gameplay/skill/func/bullet/special/event_on_shape_bullet_trigger.h"

#include "config/loader/config.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "gameplay/skill/ibullet.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EventOnShapeBulletTrigger::OnCreate() {
    Common::Event::Func::Base::OnCreate();
    triggerByBullet = entity().GetComponent<TriggerByBullet>();
    TriggerByBullet* set = triggerByBullet.get();
    // Ends after the base has been created, so the relay part exists even when no touch is hooked.
    if (!set) {
        Platform::Log::WarningF(
            "EventOnShapeBulletTrigger on '{}': the bullet has no "
            "Quorvel::Skill::Func::Bullet::Special::TriggerByBullet, so it never notices other "
            "bullets; add one to the bullet template",
            entity().name());
        return;
    }
    set->tris.Add(Guarded(this, &EventOnShapeBulletTrigger::OnTouch));
}

void EventOnShapeBulletTrigger::OnTouch(Platform::Collider2D& other) {
    // Replaced on every touch, also with nothing when the other object has no collector.
    bulletCol = other.entity().GetComponent<BulletCollector>();
    const BulletCollector* collector = bulletCol.get();
    // A collector may hold no bullet; both cases give null here and end the touch before the
    // config lookup.
    const IBullet* touched = collector ? collector->bullet.get() : nullptr;
    if (!touched) {
        return;
    }
    const auto shapeOf = GamePlay::Setting::Config::cfg_bullet()->Get(touched->id()).Skillshape();
    // The config's enum is cast to int because the shape setting is a plain int.
    if (static_cast<int>(shapeOf) != shape || !chance.pass()) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Event);
    // The collider travels as a reference inside a Value, which is what the relay's receivers get
    // as their argument.
    Deliver(Platform::Value(Platform::Ref<Platform::Collider2D>(&other)));
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
