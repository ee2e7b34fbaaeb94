#pragma once

namespace Common::Func {

// Bounds of a random draw.
class RandomRange {
  public:
    // Whether the owner uses the range; `val` ignores it.
    bool enable = false;
    float min = 0;
    float max = 0;

    // A new uniform draw from Platform::Random in [min, max], both included.
    float val() const;
};

}  // namespace Common::Func
