/*
 * Forwards each touch from the object's TriggerPlayer to the hero's graph as a named event, with
 * no filter or once-only flag of its own.
 */
#include "gameplay/skill/func/bullet/special/event_on_trigger_player.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/player_trigger_hook.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void EventOnTriggerPlayer::OnCreate() {
    // Taken before the hook is placed, so the first touch already finds it assigned.
    env = Env::ins();
    triggerPlayer = HookTriggerPlayer(*this, Guarded(this, &EventOnTriggerPlayer::OnTouch));
}

void EventOnTriggerPlayer::OnTouch(Platform::Collider2D& other) {
    (void)other;
    SpecialStats::ins().Note(SpecialFamily::Event);
    RaisePlayerGraphEvent(env.get(), eventName);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
