#pragma once

#include <memory>

// Fixture for the reflection tests: a member whose type cannot cross, so the generator fails.
namespace FixtureBad {

struct Holder {
    int fine = 0;
    std::unique_ptr<int> owned;
};

}  // namespace FixtureBad
