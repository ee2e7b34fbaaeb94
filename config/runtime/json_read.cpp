#include "config/runtime/json_read.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/checked.h"

namespace cfg::json {

using simdjson::dom::element;
using simdjson::dom::element_type;

const char* KindName(const element& value) {
    switch (value.type()) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
        case element_type::DOUBLE:
            return "a number";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "a boolean";
        case element_type::NULL_VALUE:
            return "null";
    }
    return "an unknown value";
}

void FailKind(const char* expected, const element& value) {
    throw SerializationException(std::string("expected ") + expected + ", found " +
                                 KindName(value));
}

namespace {

[[noreturn]] void FailTypeMember(std::string problem) {
    SerializationException error(std::move(problem));
    error.AddKey("$type");
    throw error;
}

}  // namespace

namespace {

template <class Word>
Word Load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof(Word));
    return word;
}

// Compares keys a word at a time with overlapping loads, never reading past either key.
bool SameKey(std::string_view a, std::string_view b) {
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

}  // namespace

MemberSet::MemberSet(const element& json, std::span<const std::string_view> keys, element* values,
                     bool* present)
    : keys_(keys), values_(values), present_(present) {
    simdjson::dom::object object;
    if (json.get(object) != simdjson::SUCCESS) {
        FailKind("an object", json);
    }
    // Rows are usually written in schema order, so the key after the last match is tried
    // first; other orders fall back to a scan.
    size_t next = 0;
    for (simdjson::dom::key_value_pair member : object) {
        size_t index = keys.size();
        if (next < keys.size() && SameKey(keys[next], member.key)) {
            index = next;
        } else {
            for (size_t i = 0; i < keys.size(); ++i) {
                if (SameKey(keys[i], member.key)) {
                    index = i;
                    break;
                }
            }
        }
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

int32_t ToInt(const element& value, const char* expected) {
    switch (value.type()) {
        case element_type::INT64: {
            int64_t number = value.get_int64().value_unsafe();
            if (number > std::numeric_limits<int32_t>::max()) {
                return std::numeric_limits<int32_t>::max();
            }
            if (number < std::numeric_limits<int32_t>::min()) {
                return std::numeric_limits<int32_t>::min();
            }
            return static_cast<int32_t>(number);
        }
        case element_type::UINT64:  // only integers above INT64_MAX are stored as uint64
            return std::numeric_limits<int32_t>::max();
        case element_type::DOUBLE:
            return Platform::TruncateToInt(value.get_double().value_unsafe());
        default:
            FailKind(expected, value);
    }
}

float ToFloat(const element& value, const char* expected) {
    double number = 0;
    switch (value.type()) {
        case element_type::INT64:
            number = static_cast<double>(value.get_int64().value_unsafe());
            break;
        case element_type::UINT64:
            number = static_cast<double>(value.get_uint64().value_unsafe());
            break;
        case element_type::DOUBLE:
            number = value.get_double().value_unsafe();
            break;
        default:
            FailKind(expected, value);
    }
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        float infinity = std::numeric_limits<float>::infinity();
        return number > 0 ? infinity : -infinity;
    }
    return static_cast<float>(number);
}

bool ToBool(const element& value) {
    bool result = false;
    if (value.get(result) != simdjson::SUCCESS) {
        FailKind("a bool (JSON true or false)", value);
    }
    return result;
}

std::string_view ToText(const element& value) {
    std::string_view text;
    if (value.get(text) != simdjson::SUCCESS) {
        FailKind("a string", value);
    }
    return text;
}

size_t Count(const simdjson::dom::array& array) {
    // The parser stores counts of 2^24 - 1 and above as 2^24 - 1; only those need a walk.
    constexpr size_t kSaturated = 0xFFFFFF;
    size_t count = array.size();
    if (count < kSaturated) {
        return count;
    }
    count = 0;
    for ([[maybe_unused]] simdjson::dom::element element : array) {
        ++count;
    }
    return count;
}

std::string_view TypeName(const element& json, const char* expected) {
    simdjson::dom::object object;
    if (json.get(object) != simdjson::SUCCESS) {
        FailKind("an object", json);
    }
    element type;
    if (object.at_key("$type").get(type) != simdjson::SUCCESS) {
        FailTypeMember(std::string("missing, expected ") + expected);
    }
    std::string_view name;
    if (type.get(name) != simdjson::SUCCESS) {
        FailTypeMember(std::string("expected ") + expected + ", found " + KindName(type));
    }
    return name;
}

void FailTypeName(std::string_view found, const char* expected) {
    FailTypeMember(std::string("expected ") + expected + ", found \"" + std::string(found) + "\"");
}

}  // namespace cfg::json
