#pragma once

#include <stdexcept>
#include <string>

#include "common/collections/nullable.h"

// Vectors are keys by value: glm's own std::hash for its vector types. glm's setup comes
// first: the hash extension reads glm's message switch, and prints a note, when it is unset.
#include <glm/glm.hpp>
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/gtx/hash.hpp>

namespace Common::Collections {

// Dictionary keys are never nothing: throws std::invalid_argument for a null key, naming
// the operation `where`.
template <class K>
void RequireKey(const K& key, const char* where) {
    if constexpr (IsNullable<K>) {
        if (IsNull(key)) {
            throw std::invalid_argument(std::string(where) + ": the key is null");
        }
    }
}

}  // namespace Common::Collections
