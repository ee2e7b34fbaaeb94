#pragma once

#include <type_traits>
#include <vector>

#include "common/physics2d/trigger.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"

namespace Common::Physics2D {

// A set of trigger relays that takes one handler for all of them and switches their colliders
// together. Relays in `tris` that were destroyed are skipped.
template <class T>
class Triggers {
    static_assert(std::is_base_of_v<ITrigger, T> && std::is_base_of_v<Platform::Component, T>,
                  "Triggers<T> needs a component that implements ITrigger");

  public:
    using Handler = Platform::Function<void(Platform::Collider2D&)>;

    // The relays of the set, set in the owner's settings.
    std::vector<Platform::Ref<T>> tris;

    // From the last relay to the first, sets its OnTrigger to the old handlers plus `handler`
    // (added twice, it runs twice). Returns this set.
    Triggers& Add(const Handler& handler) {
        return Update([&](TriggerHandler& handlers) { handlers.Add(handler); });
    }
    // The same with the last entry equal to `handler` removed from each relay.
    Triggers& Remove(const Handler& handler) {
        return Update([&](TriggerHandler& handlers) { handlers.Remove(handler); });
    }
    Triggers& operator+=(const Handler& handler) { return Add(handler); }
    Triggers& operator-=(const Handler& handler) { return Remove(handler); }
    // `set + handler` adds to the set itself and returns it, so owners write
    // `tris = tris + handler`.
    friend Triggers& operator+(Triggers& set, const Handler& handler) { return set.Add(handler); }
    friend Triggers& operator-(Triggers& set, const Handler& handler) {
        return set.Remove(handler);
    }

    // From the last relay to the first, switches the first Collider2D on the relay's entity on
    // or off; switching one off ends its contacts at once, which runs exit hooks.
    void Enable() { SetCollidersEnabled(true); }
    void Disable() { SetCollidersEnabled(false); }

  private:
    template <class F>
    Triggers& Update(F&& change) {
        for (auto it = tris.rbegin(); it != tris.rend(); ++it) {
            if (T* relay = it->get()) {
                TriggerHandler handlers = relay->OnTrigger();
                change(handlers);
                relay->setOnTrigger(std::move(handlers));
            }
        }
        return *this;
    }

    void SetCollidersEnabled(bool enabled) {
        // Exit hooks run while colliders are switched off and may change `tris`.
        std::vector<Platform::Ref<T>> relays = tris;
        for (auto it = relays.rbegin(); it != relays.rend(); ++it) {
            T* relay = it->get();
            if (!relay) {
                continue;
            }
            auto* collider = relay->entity().template GetComponent<Platform::Collider2D>();
            if (!collider) {
                Platform::Log::WarningF(
                    "Triggers: the relay on '{}' has no Collider2D to switch; add one next to it",
                    relay->entity().name());
                continue;
            }
            collider->setEnabled(enabled);
        }
    }
};

}  // namespace Common::Physics2D
