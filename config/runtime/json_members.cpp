#include "config/runtime/json_members.h"

#include "config/runtime/json_read.h"

namespace cfg::json {

using simdjson::dom::element;

namespace detail {

size_t FindKey(std::span<const std::string_view> keys, std::string_view key) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (SameKey(keys[i], key)) {
            return i;
        }
    }
    return keys.size();
}

}  // namespace detail

MemberSet::MemberSet(const element& json, std::span<const std::string_view> keys, element* values,
                     bool* present)
    : keys_(keys), values_(values), present_(present) {
    simdjson::dom::object object;
    if (json.get(object) != simdjson::SUCCESS) {
        FailKind("an object", json);
    }
    size_t next = 0;
    for (simdjson::dom::key_value_pair member : object) {
        size_t index = detail::MatchKey(keys, member.key, next);
        if (index == keys.size()) {
            continue;
        }
        if (!present[index]) {
            values[index] = member.value;
            present[index] = true;
        }
        next = index + 1;
    }
}

}  // namespace cfg::json
