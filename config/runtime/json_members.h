#pragma once

// Matching the members of a JSON object to the keys a class reads. Keys match exactly and
// case-sensitively; the first occurrence of a key wins, as a lookup by key would; keys the
// class does not name are ignored.

#include <simdjson.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace cfg::json {

namespace detail {

template <class Word>
Word Load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof(Word));
    return word;
}

// Compares keys a word at a time with overlapping loads, never reading past either key.
inline bool SameKey(std::string_view a, std::string_view b) {
    size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (Load<uint64_t>(x + i) != Load<uint64_t>(y + i)) {
                return false;
            }
        }
        return Load<uint64_t>(x + n - 8) == Load<uint64_t>(y + n - 8);
    }
    if (n >= 4) {
        return Load<uint32_t>(x) == Load<uint32_t>(y) &&
               Load<uint32_t>(x + n - 4) == Load<uint32_t>(y + n - 4);
    }
    if (n >= 2) {
        return Load<uint16_t>(x) == Load<uint16_t>(y) &&
               Load<uint16_t>(x + n - 2) == Load<uint16_t>(y + n - 2);
    }
    return n == 0 || x[0] == y[0];
}

[[noreturn]] void FailNotAnObject(const simdjson::dom::element& json);

// The index of `key` in `keys`, or keys.size() when the class does not name it.
size_t FindKey(std::span<const std::string_view> keys, std::string_view key);

// The same, trying `guess` first: rows are usually written in schema order, so the key after
// the last one matched is the likely one.
inline size_t MatchKey(std::span<const std::string_view> keys, std::string_view key, size_t guess) {
    if (guess < keys.size() && SameKey(keys[guess], key)) {
        return guess;
    }
    return FindKey(keys, key);
}

}  // namespace detail

// The members of one JSON object that a class of N fields reads, found in a single pass over
// the object, then read field by field in schema order.
template <size_t N>
class Members {
  public:
    // Fails with the serialization error when `json` is not an object.
    Members(const simdjson::dom::element& json, const std::array<std::string_view, N>& keys)
        : keys_(keys) {
        simdjson::dom::object object;
        if (json.get(object) != simdjson::SUCCESS) {
            detail::FailNotAnObject(json);
        }
        size_t next = 0;
        for (auto member = object.begin(), end = object.end(); member != end; ++member) {
            size_t index = detail::MatchKey(keys, member.key(), next);
            if (index == N) {
                continue;
            }
            if (!present_[index]) {
                values_[index] = member.value();
                present_[index] = true;
            }
            next = index + 1;
        }
    }

    std::string_view key(size_t index) const { return keys_[index]; }
    bool present(size_t index) const { return present_[index]; }
    const simdjson::dom::element& value(size_t index) const { return values_[index]; }

  private:
    const std::array<std::string_view, N>& keys_;
    std::array<simdjson::dom::element, N> values_{};
    std::array<bool, N> present_{};
};

}  // namespace cfg::json
