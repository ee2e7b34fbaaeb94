/*
 * Looks up the hub on each call and forwards the name, so a missing hub ends in a logged error and
 * no event.
 */
#include "common/event/event_trigger.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Common::Event {

void EventTrigger::Trigger(const std::string& evtName) {
    EventTarget* hub = eventTarget.get();
    if (!hub) {
        Platform::Log::ErrorF("EventTrigger on '{}': eventTarget is not set; '{}' not fired",
                              entity().name(), evtName);
        return;
    }
    hub->Trigger(evtName);
}

}  // namespace Common::Event
