#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::UI {

// The listeners a part of the skill button keeps on the sub-events of one skill id of the
// countdown components: each added with Listen, all removed by Clear from the events they were
// added to (a countdown destroyed meanwhile is skipped). Main thread only.
class QUORVEL_HIDDEN SkillListeners {
  public:
    SkillListeners() = default;
    // A copy (the part of a cloned button) listens to nothing yet: the listeners stay with the
    // original.
    SkillListeners(const SkillListeners&) {}
    SkillListeners& operator=(const SkillListeners&) { return *this; }
    ~SkillListeners() = default;

    // Adds `listener` to the sub-event of `id` of `countdown`'s `event`; nothing without the
    // countdown.
    template <class Countdown, class Event, class Listener>
    void Listen(const Platform::Ref<Countdown>& countdown, Event Countdown::*event, int id,
                const Listener& listener) {
        Countdown* owner = countdown.get();
        if (!owner) {
            return;
        }
        (owner->*event).Get(id)->AddListener(listener);
        removals_.push_back([countdown, event, id, listener] {
            if (Countdown* alive = countdown.get()) {
                if (auto sub = (alive->*event).eventMap.Find(id)) {
                    sub->RemoveListener(listener);
                }
            }
        });
    }

    // Removes every listener added since the last Clear.
    void Clear() {
        std::vector<std::function<void()>> removals = std::move(removals_);
        removals_.clear();
        for (const std::function<void()>& remove : removals) {
            remove();
        }
    }

  private:
    std::vector<std::function<void()>> removals_;
};

}  // namespace Quorvel::UI
