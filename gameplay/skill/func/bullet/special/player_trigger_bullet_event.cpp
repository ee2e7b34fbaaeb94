/*
 * Turns a touch on the object's TriggerPlayer into the relay's own event. The handler is hooked at
 * creation; a touch is counted before the names are delivered, so listeners already see the raised
 * tally.
 */
#include "gameplay/skill/func/bullet/special/player_trigger_bullet_event.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/player_trigger_hook.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PlayerTriggerBulletEvent::OnCreate() {
    Common::Event::Func::Base::OnCreate();
    env = Env::ins();
    triggerPlayer = HookTriggerPlayer(*this, Guarded(this, &PlayerTriggerBulletEvent::OnTouch));
}

void PlayerTriggerBulletEvent::OnTouch(Platform::Collider2D& other) {
    (void)other;
    SpecialStats::ins().Note(SpecialFamily::Event);
    Deliver(Platform::Value(this));
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
