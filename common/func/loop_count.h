#pragma once

namespace Common::Func {

// An index that wraps around: counting up runs 0, 1, ..., length - 1, 0, ...; counting down
// never lands on 0 (from 1 it goes to length - 1).
class LoopCount {
  public:
    explicit LoopCount(int length) : length(length) {}

    int count = 0;
    int length;

    // count + 1, or 0 once that reaches `length`.
    LoopCount& operator++();
    // count - 1, or length - 1 when that is 0 or less.
    LoopCount& operator--();
    operator int() const { return count; }
};

}  // namespace Common::Func
