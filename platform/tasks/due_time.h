#pragma once

namespace Platform::detail {

// Frame times are floats accumulated in doubles and round either way; a due time this close
// counts as reached, so that a wait does not lose a whole frame to rounding (seconds).
inline constexpr double kDueTolerance = 1e-6;

inline bool Reached(double now, double due) {
    return now + kDueTolerance >= due;
}

// A length of time to wait: negative and NaN count as 0.
inline double WaitLength(double seconds) {
    return seconds > 0 ? seconds : 0;
}

}  // namespace Platform::detail
