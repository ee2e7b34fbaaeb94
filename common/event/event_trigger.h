#pragma once

#include <string>

#include "common/event/event_target.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Common::Event {

// Fires named events on a configured hub; called by scene wiring and scripts.
class EventTrigger : public Platform::Component {
  public:
    Platform::Ref<EventTarget> eventTarget;

    // Fires `evtName` with a null argument on `eventTarget`; logs an error when it is missing.
    void Trigger(const std::string& evtName);
};

}  // namespace Common::Event
