#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Platform {

// Float to int toward zero: NaN gives 0, values beyond the int range clamp to it.
// Every float-to-int conversion in the system goes through this.
inline int32_t TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// 32-bit two's-complement arithmetic that wraps instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Integer division with the two undefined cases made defined: x / 0 gives 0 and
// INT_MIN / -1 wraps to INT_MIN.
inline int32_t CheckedDiv(int32_t a, int32_t b) {
    if (b == 0) {
        return 0;
    }
    if (b == -1) {
        return WrapSub(0, a);
    }
    return a / b;
}

}  // namespace Platform
