/*
 * Validates two clock settings, throwing before the store so that a refused value leaves the old
 * one.
 */
#include "platform/core/time.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Platform {

void Time::setTimeScale(float scale) {
    // NaN compares false with everything, so `scale < 0` alone would let it through.
    if (!std::isfinite(scale) || scale < 0) {
        throw std::invalid_argument(
            fmt::format("timeScale must be a finite number, 0 or more; {} was refused", scale));
    }
    timeScale_ = scale;
}

void Time::setMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        throw std::invalid_argument(fmt::format(
            "maximumDeltaTime must be a finite number of seconds above 0; {} was refused",
            seconds));
    }
    maximumDeltaTime_ = seconds;
}

}  // namespace Platform
