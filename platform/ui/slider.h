#pragma once

#include <algorithm>

#include "platform/core/component.h"

namespace Platform::UI {

// A slider showing a fraction, 0 to 1.
class Slider : public Component {
  public:
    float value() const { return value_; }
    // Clamps to 0..1; NaN counts as 0.
    void setValue(float value) { value_ = value >= 0 ? std::min(value, 1.0f) : 0.0f; }

  private:
    float value_ = 0;
};

}  // namespace Platform::UI
