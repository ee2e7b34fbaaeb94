#pragma once

#include "platform/core/delegate.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"

namespace Common::Physics2D {

// Handlers of a trigger contact, called with the other collider, in the order added.
using TriggerHandler = Platform::Delegate<void(Platform::Collider2D&)>;

// A relay of trigger contacts whose handlers can be read and replaced.
class ITrigger {
  public:
    virtual ~ITrigger() = default;

    // The handlers that the relay calls with the other collider on each contact it passes on.
    QUORVEL_PROPERTY virtual const TriggerHandler& OnTrigger() const = 0;
    virtual void setOnTrigger(TriggerHandler handler) = 0;
};

}  // namespace Common::Physics2D
