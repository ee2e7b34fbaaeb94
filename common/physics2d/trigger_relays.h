#pragma once

#include <utility>

#include "common/physics2d/trigger.h"
#include "platform/core/component.h"
#include "platform/reflect/markers.h"

namespace Common::Physics2D {

// Base of the trigger relays: passes trigger contacts of the collider on its entity to its
// handlers. Contact hooks reach a component whether or not it is enabled, and the relay does not
// test it: it relays every contact reported for its collider, which stops them by being switched
// off. Handlers are run-time subscriptions: a copy starts without them, and destroying the relay
// clears them.
class TriggerRelay : public Platform::Component, public ITrigger {
  public:
    TriggerRelay() = default;
    TriggerRelay(const TriggerRelay& other) : Component(other) {}

    QUORVEL_PROPERTY const TriggerHandler& OnTrigger() const override { return onTrigger_; }
    void setOnTrigger(TriggerHandler handler) override { onTrigger_ = std::move(handler); }

    void OnDestroy() override { onTrigger_.Clear(); }

  protected:
    void Relay(Platform::Collider2D& other) const { onTrigger_.Invoke(other); }

  private:
    TriggerHandler onTrigger_;
};

// Passes on each collider that enters a trigger contact with this entity's collider.
class TriggerEnter final : public TriggerRelay {
  public:
    void OnTriggerEnter(Platform::Collider2D& other) override { Relay(other); }
};

// Passes on each collider that leaves a trigger contact with this entity's collider.
class TriggerExit final : public TriggerRelay {
  public:
    void OnTriggerExit(Platform::Collider2D& other) override { Relay(other); }
};

// Passes on, once per physics step, each collider that stays in a trigger contact.
class TriggerStay final : public TriggerRelay {
  public:
    void OnTriggerStay(Platform::Collider2D& other) override { Relay(other); }
};

}  // namespace Common::Physics2D
