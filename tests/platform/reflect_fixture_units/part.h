#pragma once

// Fixture for the reflection tests: a type that another header names but only declares.
namespace FixtureUnits {

struct Part {
    int size = 0;
};

}  // namespace FixtureUnits
