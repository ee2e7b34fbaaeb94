#pragma once

#include <unordered_set>

#include "platform/reflect/markers.h"

namespace Common::Func {

// A set of keys. Scripts reach it through Set, Clear and Has.
template <class K>
class Flags {
  public:
    QUORVEL_HIDDEN std::unordered_set<K> flags;

    // Adds `key`; no effect when present.
    void Set(const K& key) { flags.insert(key); }
    // Removes `key` when present.
    void Clear(const K& key) { flags.erase(key); }
    // Removes every key.
    void Clear() { flags.clear(); }
    bool Has(const K& key) const { return flags.contains(key); }
};

}  // namespace Common::Func
