#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/reflect/markers.h"

namespace Quorvel::Buff {

// A small map that keeps its keys in the order they were first inserted, for the few entries
// a buff holder or a reaction pair has, where walks by position are behaviour. Lookups are
// linear. An erase shifts the later entries down, so a walk by index from the end tolerates
// the removal of the entry it stands on. Scripts see the face of Common::Collections::Map
// (Get, Set, Add, TryGetValue, get); the entries' addresses are C++'s only.
template <class K, class V>
class OrderedMap {
  public:
    struct Entry {
        K key;
        V val;
    };

    // The stored value, or the default value of V; never adds the key.
    V Get(const K& key) const {
        const V* found = Find(key);
        return found ? *found : V{};
    }
    // Stores `val` under `key`, appended when the key is new. Returns true.
    bool Set(const K& key, V val) {
        GetOrAdd(key) = std::move(val);
        return true;
    }
    // Appends a new key; throws std::invalid_argument when the key is already present.
    void Add(K key, V val) {
        if (!Insert(std::move(key), std::move(val))) {
            throw std::invalid_argument("OrderedMap::Add: the key is already present");
        }
    }
    // The value of `key` into `val`; false and `val` reset when it is missing.
    bool TryGetValue(const K& key, V& val) const {
        const V* found = Find(key);
        val = found ? *found : V{};
        return found != nullptr;
    }
    V operator[](const K& key) const { return Get(key); }

    // The value of `key`, or nullptr; valid until the map changes.
    QUORVEL_HIDDEN V* Find(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.key == key; });
        return it == entries_.end() ? nullptr : &it->val;
    }
    QUORVEL_HIDDEN const V* Find(const K& key) const {
        return const_cast<OrderedMap*>(this)->Find(key);
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    // Appends `key` with `val`; false, changing nothing, when the key is present.
    bool Insert(K key, V val) {
        if (Contains(key)) {
            return false;
        }
        entries_.push_back(Entry{std::move(key), std::move(val)});
        return true;
    }
    // The value of `key`, appended default-made when missing.
    QUORVEL_HIDDEN V& GetOrAdd(const K& key) {
        if (V* found = Find(key)) {
            return *found;
        }
        entries_.push_back(Entry{key, V{}});
        return entries_.back().val;
    }
    // Removes `key`; false when it was missing.
    bool Erase(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.key == key; });
        if (it == entries_.end()) {
            return false;
        }
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The entries in insertion order.
    QUORVEL_HIDDEN const std::vector<Entry>& entries() const { return entries_; }
    QUORVEL_HIDDEN std::vector<Entry>& entries() { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace Quorvel::Buff
