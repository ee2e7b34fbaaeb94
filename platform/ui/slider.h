#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"

namespace Platform::UI {

// A slider showing a value between minValue and maxValue (0 to 1 unless set).
class Slider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Called with the new value whenever setValue changes it.
    Delegate<void(float)> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (rounded when wholeNumbers); NaN counts as its lower end.
    void setValue(float value);
    // The value as a fraction of the range; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

  private:
    float value_ = 0;
};

}  // namespace Platform::UI
