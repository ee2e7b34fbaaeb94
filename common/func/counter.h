#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/checked.h"
#include "platform/reflect/markers.h"

namespace Common::Func {

// Per-key 32-bit counts; a key never counted is absent and reads as 0. Sums wrap around
// (two's complement) instead of overflowing.
template <class K>
class Counter {
  public:
    std::unordered_map<K, int32_t> valCounter;

    // Adds `val` to the count of `key` and returns the new count.
    int32_t CountVal(const K& key, int32_t val) {
        int32_t& count = valCounter[key];
        count = Platform::WrapAdd(count, val);
        return count;
    }
    // Adds 1 to the count of `key` and returns the new count.
    int32_t CountVal(const K& key) { return CountVal(key, 1); }
    // Subtracts 1; counts may go below 0, an absent key becomes -1.
    void DecCount(const K& key) { CountVal(key, -1); }
    // The count of `key`, 0 when absent; never adds the key.
    int32_t GetCount(const K& key) const {
        auto it = valCounter.find(key);
        return it == valCounter.end() ? 0 : it->second;
    }
    // Sets a present key's count to 0 (the key stays); does nothing for an absent key.
    void ClearCount(const K& key) {
        auto it = valCounter.find(key);
        if (it != valCounter.end()) {
            it->second = 0;
        }
    }
};

using CounterInt QUORVEL_INSTANCE = Counter<int>;
using CounterString QUORVEL_INSTANCE = Counter<std::string>;

}  // namespace Common::Func
