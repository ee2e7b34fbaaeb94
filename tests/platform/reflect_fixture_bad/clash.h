#pragma once

#include "platform/reflect/markers.h"

// Fixture for the reflection tests: a namespace marked as a static class, named like a type that
// the test declares registered by a layer this one uses, so the generator fails.
namespace FixtureBad::Tools {

QUORVEL_STATIC_CLASS;

inline int Count() {
    return 1;
}

}  // namespace FixtureBad::Tools
