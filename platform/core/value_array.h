#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace Platform {

// A list of dynamic values carried as one Value, for the places where the game's "object" is an
// array (an edited list of objects, a set of script objects found by a lookup). A script
// binding hands it to scripts as a fresh array of its converted items.
class ValueArray final : public BoxedObject {
  public:
    ValueArray() = default;
    explicit ValueArray(std::vector<Value> items) : items(std::move(items)) {}

    std::string typeName() const override { return "array"; }

    std::vector<Value> items;
};

// `items` as one Value.
inline Value MakeValueArray(std::vector<Value> items) {
    return Value(std::make_shared<ValueArray>(std::move(items)));
}

// The array `value` carries, or nullptr when it carries something else.
inline const ValueArray* AsValueArray(const Value& value) {
    return dynamic_cast<const ValueArray*>(value.asBoxed().get());
}

}  // namespace Platform
