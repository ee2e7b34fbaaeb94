/*
 * Keeps the slider's value in its range, whichever way round the limits are, and announces real
 * changes only.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

void Slider::setValue(float value) {
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    // NaN fails the comparison and takes the lower end; std::clamp would let it through.
    float next = value >= low ? std::min(value, high) : low;
    if (wholeNumbers) {
        next = std::round(next);
    }
    if (next == value_) {
        return;
    }
    // Stored before the call, so listeners reading value() see the new value.
    value_ = next;
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (!(std::abs(span) > 0)) {
        return 0;
    }
    return std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) {
    float f = fraction >= 0 ? std::min(fraction, 1.0f) : 0.0f;
    // Works for reversed limits too: from 10 to 0, a fraction of 0.25 gives 7.5.
    setValue(minValue + (maxValue - minValue) * f);
}

}  // namespace Platform::UI
