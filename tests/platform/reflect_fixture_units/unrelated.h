#pragma once

// Fixture for the reflection tests: a type that no other header names.
namespace FixtureUnits {

struct Unrelated {
    float weight = 0;
};

}  // namespace FixtureUnits
