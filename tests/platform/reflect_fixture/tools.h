#pragma once

#include <string>

#include "platform/core/entity.h"
#include "platform/reflect/markers.h"

// Fixture for the reflection tests: a namespace registered as a static class, with an overload
// set, a default argument, a hidden function, an extension operation, a struct declared in the
// namespace and a detail namespace.
namespace Fixture::Tools {

QUORVEL_STATIC_CLASS;

struct Span {
    int from = 0;
    int to = 0;
};

inline int Sum(int a, int b) {
    return a + b;
}
inline int Sum(int a, int b, int c) {
    return a + b + c;
}

inline std::string Repeat(const std::string& text, int times = 2) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

QUORVEL_HIDDEN inline int Secret() {
    return 7;
}

QUORVEL_EXTENSION inline std::string Tagged(Platform::Entity& entity, const std::string& tag) {
    return entity.name() + "#" + tag;
}

namespace detail {
inline int Helper() {
    return 1;
}
}  // namespace detail

}  // namespace Fixture::Tools
