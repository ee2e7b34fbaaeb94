#pragma once

// Fixture for the reflection tests: members that name a type this header only declares.
namespace FixtureUnits {

struct Part;

struct Holder {
    Part* part = nullptr;
    int Measure(const Part& other) const;
};

}  // namespace FixtureUnits
