/*
 * Forwards a heard event to the hero's graph as eventName, dropping the event's argument, through
 * the Env taken at creation; each forward is noted as an Event.
 */
#include "gameplay/skill/func/bullet/special/trigger_player_graph_on_event.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void TriggerPlayerGraphOnEvent::OnCreate() {
    Common::Event::Func::Base::OnCreate();
    env = Env::ins();
}

void TriggerPlayerGraphOnEvent::ProcessEvent(const Platform::Value& arg) {
    (void)arg;
    SpecialStats::ins().Note(SpecialFamily::Event);
    RaisePlayerGraphEvent(env.get(), eventName);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
