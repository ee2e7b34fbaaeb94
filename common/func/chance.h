#pragma once

namespace Common::Func {

// A percentage roll. Each roll of a chance strictly between 0 and 100 draws a new uniform
// float in [0, 100] from Platform::Random; 100 or more always passes and 0 or less (or NaN)
// always fails, without a draw.
class Chance {
  public:
    Chance() = default;
    explicit Chance(float val) : val(val) {}

    // The chance in percent.
    float val = 100;

    // True when the roll fails (draw >= val); the opposite of `pass`.
    bool skip() const;
    // True when the roll passes (draw < val).
    bool pass() const;
    // The `pass` rule with `percent` in place of `val`.
    bool operator[](float percent) const;
};

}  // namespace Common::Func
