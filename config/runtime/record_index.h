#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "config/runtime/arena.h"

namespace cfg {

// The records of a map table by key (an int, an enum or a text): an open-addressing hash
// table in the registry's arena, filled while the table is read and only read afterwards.
template <class Key, class R>
class RecordIndex {
  public:
    RecordIndex() = default;
    // An empty index with room for `count` records, in `arena`.
    RecordIndex(Arena& arena, size_t count) {
        size_t capacity = std::bit_ceil(count * 2 + 1);
        slots_ = arena.AllocateArray<Slot>(capacity);
        std::memset(static_cast<void*>(slots_), 0, capacity * sizeof(Slot));
        mask_ = capacity - 1;
        limit_ = count;
    }

    size_t size() const { return size_; }

    // The record with `key`, or nullptr.
    const R* Find(const Key& key) const {
        if (slots_ == nullptr) {
            return nullptr;
        }
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.record == nullptr || slot.key == key) {
                return slot.record;
            }
        }
    }

    // Adds `record` under `key` and returns nullptr, or returns the record that has `key`
    // already and adds nothing. At most the `count` records given at construction fit.
    const R* Add(const Key& key, const R* record) {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.record == nullptr) {
                if (size_ == limit_) {
                    throw std::logic_error("cfg::RecordIndex::Add: the index is full");
                }
                slot = Slot{key, record};
                ++size_;
                return nullptr;
            }
            if (slot.key == key) {
                return slot.record;
            }
        }
    }

  private:
    struct Slot {
        Key key;
        const R* record;
    };

    static size_t Hash(const Key& key) {
        uint64_t hash;
        if constexpr (std::is_same_v<Key, std::string_view>) {
            hash = std::hash<std::string_view>{}(key);
        } else {
            hash = static_cast<uint32_t>(key);
        }
        // Fibonacci hashing spreads consecutive ids over the table; the high half is used.
        return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32);
    }

    Slot* slots_ = nullptr;
    size_t mask_ = 0;
    size_t limit_ = 0;
    size_t size_ = 0;
};

}  // namespace cfg
