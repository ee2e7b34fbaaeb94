#pragma once

#include <memory>
#include <unordered_map>

#include "common/collections/keys.h"
#include "common/event/plain_event.h"

namespace Common::Event {

// Per-key sub-events: `EventMap<K>` holds an `Event<>` per key, `EventMap<K, V>` an
// `Event<V>` per key. Keys compare by value (numbers, strings by text, vectors) or by
// identity (objects); a null key has no sub-event. Sub-events are shared, so one taken
// from the map stays usable after the map lets go of it.
template <class K, class... V>
class EventMap {
    static_assert(sizeof...(V) <= 1, "a sub-event takes at most one argument");

  public:
    using SubEvent = Event<V...>;

    std::unordered_map<K, std::shared_ptr<SubEvent>> map;

    // The sub-event of `key`, created and stored on first use; nullptr for a null key.
    std::shared_ptr<SubEvent> Get(const K& key) {
        if (Collections::IsNull(key)) {
            return nullptr;
        }
        std::shared_ptr<SubEvent>& slot = map[key];
        if (!slot) {
            slot = std::make_shared<SubEvent>();
        }
        return slot;
    }
    std::shared_ptr<SubEvent> operator[](const K& key) { return Get(key); }

    // The sub-event of `key` if one exists; never creates one.
    std::shared_ptr<SubEvent> Find(const K& key) const {
        if (Collections::IsNull(key)) {
            return nullptr;
        }
        auto it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    }

    // Forgets every sub-event.
    void Clear() { map.clear(); }
    // The sub-event of `key`, if any, loses its listeners (and its own sub-events).
    void Clear(const K& key) {
        if (std::shared_ptr<SubEvent> sub = Find(key)) {
            if constexpr (sizeof...(V) == 0) {
                sub->RemoveAll();
            } else {
                sub->Clear();
            }
        }
    }

    // Triggers the sub-event of `key` (with `value`) if one exists; never creates one, so
    // triggers with ever new keys do not grow the map.
    void Trigger(const K& key, const V&... value) const {
        if (map.empty()) {
            return;
        }
        if (std::shared_ptr<SubEvent> sub = Find(key)) {
            sub->Trigger(value...);
        }
    }
};

}  // namespace Common::Event
