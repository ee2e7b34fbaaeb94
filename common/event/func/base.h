#pragma once

#include <string>
#include <vector>

#include "common/event/event_target.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace Common::Event::Func {

// Base of relay components: hears named events on a hub, runs ProcessEvent while enabled,
// and delivers further named events on the same hub.
class Base : public Platform::Component {
  public:
    struct EventNames {
        std::vector<std::string> listens;   // names that Listen subscribes to
        std::vector<std::string> triggers;  // names that Deliver fires
    };

    // The hub; when unset at creation, the EventTarget of this object.
    Platform::Ref<EventTarget> eventTarget;
    bool listenOnAwake = false;  // Listen when created
    bool listenParent = false;   // also hear the event named after the parent object
    bool triggerSelf = false;    // Deliver also fires this object's name
    EventNames eventNames;

    // Picks the hub, then Listen (listenOnAwake) and hears the parent's name (listenParent).
    // Subclasses that override it call it first. Without a hub, or with listenParent on an
    // object without a parent, it logs an error and skips that subscription.
    void OnCreate() override;

    // Subscribes OnEvent to each name of `eventNames.listens`, last to first. Each call adds
    // one more subscription; nothing unsubscribes them.
    void Listen();
    // Fires each name of `eventNames.triggers` with `arg`, last to first, then this object's
    // name when `triggerSelf` is set.
    void Deliver(const Platform::Value& arg);

    // Runs ProcessEvent with a null argument while enabled.
    void OnEvent();
    // Runs ProcessEvent with `arg` while enabled.
    void OnEvent(const Platform::Value& arg);

    virtual void ProcessEvent(const Platform::Value& arg) { (void)arg; }

  private:
    // OnEvent(arg) as a listener: equal to every binding of OnEvent on this component, and
    // harmless once the component is destroyed.
    Platform::Function<void(Platform::Value)> Handler();
    // Subscribes OnEvent to the sub-event of `name`; logs and skips without a hub.
    void Hear(const std::string& name);
};

}  // namespace Common::Event::Func
