#pragma once

#include <utility>

#include "platform/core/delegate.h"

namespace Common::Event {

// A multicast event: `Event<>` has argument-less listeners; `Event<T>` and `Event<T1, T2>`
// (event.h) add per-key sub-events.
//
// Every trigger calls the listeners registered when it starts: listeners added or removed
// during it take effect from the next trigger. A listener that throws ends the trigger and
// the exception reaches the caller.
//
// An event is one object that listeners subscribe to, not a setting: a copy (for instance of
// a component being instantiated) starts without listeners. Keep events in fields or behind
// pointers, never in containers that copy their elements around.
template <class... Ts>
class Event;

// The operators of an event: + and += run AddListener, - and -= RemoveListener, each
// returning the event.
template <class Self, class Listener>
class ListenerOperators {
  public:
    friend Self& operator+(Self& event, Listener listener) {
        event.AddListener(std::move(listener));
        return event;
    }
    friend Self& operator-(Self& event, const Listener& listener) {
        event.RemoveListener(listener);
        return event;
    }
    friend Self& operator+=(Self& event, Listener listener) { return event + std::move(listener); }
    friend Self& operator-=(Self& event, const Listener& listener) { return event - listener; }
};

template <>
class Event<> : public ListenerOperators<Event<>, Platform::Function<void()>> {
  public:
    using Listener = Platform::Function<void()>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;

    // Listeners in the order added.
    Platform::Delegate<void()> action;

    // Appends; the same listener added twice runs twice; a null listener is ignored.
    void AddListener(Listener listener) { action.Add(std::move(listener)); }
    // Removes the last entry equal to `listener` (same function on the same object), if any.
    void RemoveListener(const Listener& listener) { action.Remove(listener); }
    void RemoveAll() { action.Clear(); }
    // Calls the listeners in the order added.
    void Trigger() const { action.Invoke(); }
};

}  // namespace Common::Event
