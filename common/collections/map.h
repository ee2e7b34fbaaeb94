#pragma once

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "common/collections/keys.h"
#include "common/collections/nullable.h"
#include "platform/reflect/markers.h"

namespace Common::Collections {

// A hash dictionary whose indexer never fails: reading a missing key gives the default
// value, assigning nothing (null pointer, null Value, missing Ref, empty function) removes the
// key. With a value type there is no nothing: every assignment stores, 0 included. All the
// dictionary's own operations stay available.
template <class K, class V>
class Map : public std::unordered_map<K, V> {
    using Base = std::unordered_map<K, V>;

  public:
    // What the writable indexer returns: reads as Get, assignment calls Set.
    class Entry {
      public:
        Entry(Map& map, K key) : map_(&map), key_(std::move(key)) {}
        operator V() const { return map_->Get(key_); }
        Entry& operator=(V val) {
            map_->Set(key_, std::move(val));
            return *this;
        }

      private:
        Map* map_;
        K key_;
    };

    // The stored value, or the default value of V; never adds the key.
    V Get(const K& key) const {
        RequireKey(key, "Map::Get");
        auto it = Base::find(key);
        return it == Base::end() ? V{} : it->second;
    }
    // Stores `val` under `key`, or, when `val` is nothing, removes the key and returns whether
    // it was present. Returns true otherwise.
    bool Set(const K& key, V val) {
        RequireKey(key, "Map::Set");
        if constexpr (IsNullable<V>) {
            if (IsNull(val)) {
                return Base::erase(key) > 0;
            }
        }
        Base::insert_or_assign(key, std::move(val));
        return true;
    }
    QUORVEL_HIDDEN Entry operator[](const K& key) { return Entry(*this, key); }
    V operator[](const K& key) const { return Get(key); }

    // Adds a new key; throws std::invalid_argument when the key is already present.
    void Add(const K& key, V val) {
        RequireKey(key, "Map::Add");
        if (!Base::try_emplace(key, std::move(val)).second) {
            throw std::invalid_argument("Map::Add: the key is already present");
        }
    }
    // The value of `key` into `val`; false and `val` reset when it is missing. Scripts get both
    // as an array: `const [found, val] = map.TryGetValue(key)`.
    bool TryGetValue(const K& key, V& val) const {
        RequireKey(key, "Map::TryGetValue");
        auto it = Base::find(key);
        val = it == Base::end() ? V{} : it->second;
        return it != Base::end();
    }
};

}  // namespace Common::Collections
