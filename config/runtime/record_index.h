#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "config/runtime/arena.h"

namespace cfg {

// The records of a map table by key (an int, an enum or a text): an open-addressing hash
// table in the registry's arena, filled while the table is read and only read afterwards.
// A slot holds the key and the record's position in the table's list, which keeps slots of
// int keys at 8 bytes.
template <class Key, class R>
class RecordIndex {
  public:
    RecordIndex() = default;
    // An empty index, in `arena`, for the `count` records of `records` (filled as they are
    // added).
    RecordIndex(Arena& arena, const R* const* records, size_t count) : records_(records) {
        if (count >= std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("cfg::RecordIndex: too many records");
        }
        // At most three quarters full, so that probes stay short.
        size_t capacity = std::bit_ceil(count + count / 3 + 1);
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
            if (slot.position == 0) {
                return nullptr;
            }
            if (slot.key == key) {
                return records_[slot.position - 1];
            }
        }
    }

    // Adds the record at `position` of the list under `key` and returns nullptr, or returns
    // the record that has `key` already and adds nothing.
    const R* Add(const Key& key, size_t position) {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.position == 0) {
                if (size_ == limit_ || position >= limit_) {
                    throw std::logic_error("cfg::RecordIndex::Add: no room for the record");
                }
                slot = Slot{key, static_cast<uint32_t>(position + 1)};
                ++size_;
                return nullptr;
            }
            if (slot.key == key) {
                return records_[slot.position - 1];
            }
        }
    }

  private:
    struct Slot {
        Key key;
        uint32_t position;  // in the list, plus one; 0 for an empty slot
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

    const R* const* records_ = nullptr;
    Slot* slots_ = nullptr;
    size_t mask_ = 0;
    size_t limit_ = 0;
    size_t size_ = 0;
};

}  // namespace cfg
