/*
 * Handles what the inline matching leaves over: a linear search after a wrong guess, and the error
 * for a non-object.
 */
#include "config/runtime/json_members.h"

#include "config/runtime/json_read.h"

namespace cfg::json {

using simdjson::dom::element;

namespace detail {

void FailNotAnObject(const element& json) {
    FailKind("an object", json);
}

size_t FindKey(std::span<const std::string_view> keys, std::string_view key) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (SameKey(keys[i], key)) {
            return i;
        }
    }
    // Members skips a key with this index.
    return keys.size();
}

}  // namespace detail

}  // namespace cfg::json
