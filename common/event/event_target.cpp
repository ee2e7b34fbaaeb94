/*
 * Passes named triggers to evt; a null argument has no sub-event under the name.
 */
#include "common/event/event_target.h"

namespace Common::Event {

void EventTarget::Trigger(const std::string& evtName) {
    Trigger(evtName, Platform::Value());
}

void EventTarget::Trigger(const std::string& evtName, const Platform::Value& arg) {
    evt.Trigger(evtName, arg);
}

}  // namespace Common::Event
