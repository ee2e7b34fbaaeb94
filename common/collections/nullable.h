#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace Common::Collections {

// Which types have a "nothing" (the reference types of the game code) and how to tell it.
// Value types (numbers, enums, strings, vectors, containers) have none.
template <class T>
struct NullTraits {
    static constexpr bool nullable = std::is_pointer_v<T>;
    static bool IsNull(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            return value == nullptr;
        } else {
            return false;
        }
    }
};

template <>
struct NullTraits<Platform::Value> {
    static constexpr bool nullable = true;
    static bool IsNull(const Platform::Value& value) { return value.isNull(); }
};

// A handle to a destroyed object reads as missing, so it counts as nothing.
template <class T>
struct NullTraits<Platform::Ref<T>> {
    static constexpr bool nullable = true;
    static bool IsNull(const Platform::Ref<T>& value) { return !value; }
};

template <class T>
struct NullTraits<std::shared_ptr<T>> {
    static constexpr bool nullable = true;
    static bool IsNull(const std::shared_ptr<T>& value) { return !value; }
};

template <class T>
struct NullTraits<std::optional<T>> {
    static constexpr bool nullable = true;
    static bool IsNull(const std::optional<T>& value) { return !value.has_value(); }
};

template <class Sig>
struct NullTraits<Platform::Function<Sig>> {
    static constexpr bool nullable = true;
    static bool IsNull(const Platform::Function<Sig>& value) { return !value; }
};

template <class Sig>
struct NullTraits<Platform::Delegate<Sig>> {
    static constexpr bool nullable = true;
    static bool IsNull(const Platform::Delegate<Sig>& value) { return value.empty(); }
};

template <class T>
inline constexpr bool IsNullable = NullTraits<T>::nullable;

// True when `value` is the "nothing" of its type; always false for value types.
template <class T>
bool IsNull(const T& value) {
    return NullTraits<T>::IsNull(value);
}

}  // namespace Common::Collections
