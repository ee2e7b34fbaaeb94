#pragma once

#include "common/event/event_target.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Common::Event {

// Tells code that touches this object where to raise named events: on `eventTarget` when it
// is set, otherwise as graph custom events on the object of `flow`.
class EventTargetCollector : public Platform::Component {
  public:
    Platform::Ref<EventTarget> eventTarget;
    // The object that carries the graph machine.
    Platform::Ref<Platform::Entity> flow;
};

}  // namespace Common::Event
