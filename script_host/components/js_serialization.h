#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

// Named values edited with a scene for a script component to read back. Types are named as
// the type registry names them ("JsBehaviour", "Platform::TextAsset"); an array type is its
// element type's name followed by "[]" ("JsBehaviour[]").

namespace ScriptHost::detail {

inline constexpr std::string_view kArraySuffix = "[]";

// Whether `type` names an array type.
inline bool IsArrayTypeName(std::string_view type) {
    return type.ends_with(kArraySuffix);
}

}  // namespace ScriptHost::detail

// One value and its type.
struct JsSerializationElement {
    std::string type;
    Platform::Value obj;
};

// One named entry: a single value in `element`, or, for an array type, the values in
// `elements` (empty otherwise).
struct JsSerializationSub {
    JsSerializationSub() = default;
    // An entry for `type`: an array type starts with no elements; any other gives `element`
    // that type.
    JsSerializationSub(std::string key, std::string type);

    std::string key;
    std::string type;
    JsSerializationElement element;
    std::vector<JsSerializationElement> elements;

    // Appends an element of the array's element type holding `obj`. Throws std::logic_error
    // when `type` is not an array type.
    void AddItem(Platform::Value obj);
};

// A name and type pair for scripts.
struct JsSerializationInfo {
    std::string key;
    std::string type;
};
