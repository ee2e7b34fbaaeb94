#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/event/event_map.h"
#include "common/event/plain_event.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"

namespace Common::Event {

// A keyed event: `Event<T>` with listeners taking a key, `Event<T1, T2>` with listeners
// taking a key and a value. Each key may have a sub-event (`Event<>` or `Event<T2>`) in
// `eventMap`.
//
// The first entry of `action` is the forwarder, owned by the event: it triggers the key's
// sub-event, so per-key listeners run before the general ones. A trigger of (k, v) calls the
// listeners of the sub-event of v under k, then those of the sub-event of k with v, then the
// general listeners with (k, v). See plain_event.h for the snapshot, failure and copy rules.
template <class K, class... V>
class Event<K, V...> : public ListenerOperators<Event<K, V...>, Platform::Function<void(K, V...)>> {
    static_assert(sizeof...(V) <= 1, "an event takes at most two arguments");

  public:
    using Listener = Platform::Function<void(K, V...)>;
    using SubEvent = typename EventMap<K, V...>::SubEvent;

    Event() : self_(std::make_shared<const Event*>(this)) { Clear(); }
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) = delete;
    // A copy of `action` kept elsewhere (a script holding it, a listener of another event)
    // outlives the event: its forwarder does nothing from now on.
    ~Event() { *self_ = nullptr; }

    // The forwarder, then the general listeners in the order added.
    Platform::Delegate<void(K, V...)> action;
    EventMap<K, V...> eventMap;

    // Appends a general listener; the same listener added twice runs twice; null is ignored.
    void AddListener(Listener listener) { action.Add(std::move(listener)); }
    // Removes the last general entry equal to `listener`, if any.
    void RemoveListener(const Listener& listener) { action.Remove(listener); }

    // Runs the listeners as described above; a null key has no sub-event.
    void Trigger(const K& key, const V&... value) const {
        action.WithCallables([&](const std::vector<Listener>& listeners) {
            const Listener* listener = listeners.data();
            const Listener* end = listener + listeners.size();
            // The forwarder in its usual place, first, is run in place rather than through its
            // wrapper (anywhere else it runs as any listener, to the same effect).
            bool forwarderFirst = ForwarderFirst(*listener);
            if (forwarderFirst && !eventMap.map.empty()) {
                eventMap.Trigger(key, value...);
            }
            for (listener += forwarderFirst; listener != end; ++listener) {
                (*listener)(key, value...);
            }
        });
    }

    // The sub-event of `key`, created on first use; nullptr for a null key.
    std::shared_ptr<SubEvent> Get(const K& key) { return eventMap.Get(key); }
    std::shared_ptr<SubEvent> operator[](const K& key) { return Get(key); }

    // Drops every general listener and every sub-event; the chain restarts with a new
    // forwarder. A sub-event held elsewhere stays usable but is never triggered again.
    void Clear() {
        eventMap.Clear();
        forwarder_ = Platform::NewCallableToken();
        action = Listener(forwarder_, [self = self_](K key, V... value) {
            if (const Event* event = *self) {
                event->eventMap.Trigger(key, value...);
            }
        });
    }
    // The sub-event of `key`, if any, loses its listeners (and its own sub-events); the
    // general listeners stay.
    void Clear(const K& key) { eventMap.Clear(key); }

  private:
    // Whether `first`, the first entry of the list `action` holds now, is the forwarder. The
    // answer is kept for that version of the list, so that triggers of an unchanged list
    // compare no identities.
    bool ForwarderFirst(const Listener& first) const {
        uint64_t version = action.version();
        if (version == forwarderFirstIn_) {
            return true;
        }
        if (!(first.id() == forwarder_)) {
            return false;
        }
        forwarderFirstIn_ = version;
        return true;
    }

    // This event while it lives, nothing once it is destroyed: what forwarders reach it by,
    // since a copy of `action` may outlive it.
    std::shared_ptr<const Event*> self_;
    Platform::CallableId forwarder_;         // the identity of the current forwarder
    mutable uint64_t forwarderFirstIn_ = 0;  // the version of `action` that starts with it
};

using EventObjectObject QUORVEL_INSTANCE = Event<Platform::Value, Platform::Value>;

}  // namespace Common::Event
