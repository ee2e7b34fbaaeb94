#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Quorvel::Buff {

// A small map that keeps its keys in the order they were first inserted, for the few entries
// a buff holder or a reaction pair has, where walks by position are behaviour. Lookups are
// linear. An erase shifts the later entries down, so a walk by index from the end tolerates
// the removal of the entry it stands on.
template <class K, class V>
class OrderedMap {
  public:
    struct Entry {
        K key;
        V val;
    };

    // The value of `key`, or nullptr; valid until the map changes.
    V* Find(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.key == key; });
        return it == entries_.end() ? nullptr : &it->val;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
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
    V& GetOrAdd(const K& key) {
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
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace Quorvel::Buff
