#pragma once

namespace Common::Func {

// A state held by any number of holders, who raise and lower `count` themselves.
class RefState {
  public:
    int count = 0;

    bool isActive() const { return count > 0; }
};

}  // namespace Common::Func
