/*
 * Ties a component to an event hub in both directions: OnCreate finds the hub and subscribes by
 * name, heard events reach ProcessEvent, and Deliver fires the configured names. The hub must be
 * resolved before listening, because Hear subscribes on it.
 */
#include "common/event/func/base.h"

#include <optional>

#include "platform/core/bind_while_alive.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Common::Event::Func {

void Base::OnCreate() {
    if (!eventTarget) {
        eventTarget = entity().GetComponent<EventTarget>();
    }
    if (listenOnAwake) {
        Listen();
    }
    if (listenParent) {
        if (Platform::Entity* parent = entity().parent()) {
            Hear(parent->name());
        } else {
            Platform::Log::ErrorF(
                "{} on '{}': listenParent is set but the object has no parent; move it under "
                "the object whose name it should hear, or clear listenParent",
                typeName(), entity().name());
        }
    }
}

// Each call adds handlers again, so listening twice runs OnEvent twice per event.
void Base::Listen() {
    const std::vector<std::string> names = eventNames.listens;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        Hear(*it);
    }
}

void Base::Deliver(const Platform::Value& arg) {
    const Platform::Ref<EventTarget> hub = eventTarget;
    if (!hub) {
        Platform::Log::ErrorF(
            "{} on '{}': no EventTarget to deliver on; set eventTarget or add "
            "an EventTarget to the object",
            typeName(), entity().name());
        return;
    }
    // Only locals from here on: a listener may destroy this component or the hub.
    const std::vector<std::string> names = eventNames.triggers;
    const std::optional<std::string> self =
        triggerSelf ? std::optional<std::string>(entity().name()) : std::nullopt;
    // Names fire from last to first, and the hub is checked before each one: with A, B listed, B
    // fires first, and A is skipped if B's listeners destroyed the hub.
    for (auto it = names.rbegin(); it != names.rend() && hub; ++it) {
        hub->Trigger(*it, arg);
    }
    if (self && hub) {
        hub->Trigger(*self, arg);
    }
}

void Base::OnEvent() {
    OnEvent(Platform::Value());
}

void Base::OnEvent(const Platform::Value& arg) {
    // Checked on arrival: a disabled component stays subscribed and drops what it hears until
    // enabled again.
    if (enabled()) {
        ProcessEvent(arg);
    }
}

Platform::Function<void(Platform::Value)> Base::Handler() {
    // OnEvent is overloaded, so the pointer's type selects the version taking a Value.
    void (Base::*member)(const Platform::Value&) = &Base::OnEvent;
    return Platform::BindWhileAlive<void(Platform::Value)>(this, member);
}

void Base::Hear(const std::string& name) {
    EventTarget* hub = eventTarget.get();
    if (!hub) {
        Platform::Log::ErrorF(
            "{} on '{}': no EventTarget to hear '{}' on; set eventTarget or add an EventTarget "
            "to the object",
            typeName(), entity().name(), name);
        return;
    }
    // Get creates the sub-event when absent, so listening may come before the first trigger; a
    // string key is never null, so the result can be used directly.
    hub->evt.Get(name)->AddListener(Handler());
}

}  // namespace Common::Event::Func
