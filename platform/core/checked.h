#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Platform {

// Float to integer, the one path every reader and conversion takes (documents, scripts,
// tables, the registry's conversions): NaN and out-of-range values never reach a plain cast.
//
// `value` cut toward zero and clamped to the range of an integer of `bits` bits (1 to 64),
// signed or not; NaN gives 0. An unsigned 64-bit result is returned as its bit pattern.
inline int64_t TruncateToRange(double value, int bits, bool isUnsigned) {
    if (std::isnan(value)) {
        return 0;
    }
    bits = bits < 1 ? 1 : bits > 64 ? 64 : bits;
    if (isUnsigned) {
        if (value <= 0) {
            return 0;
        }
        if (value >= std::ldexp(1.0, bits)) {
            return static_cast<int64_t>(std::numeric_limits<uint64_t>::max() >> (64 - bits));
        }
        return static_cast<int64_t>(static_cast<uint64_t>(value));
    }
    double top = std::ldexp(1.0, bits - 1);
    if (value >= top) {
        return static_cast<int64_t>(std::numeric_limits<uint64_t>::max() >> (65 - bits));
    }
    if (value <= -top) {
        return -static_cast<int64_t>(std::numeric_limits<uint64_t>::max() >> (65 - bits)) - 1;
    }
    return static_cast<int64_t>(value);
}

// Whether `value` cut toward zero lies in the range of an integer of `bits` bits (1 to 64),
// signed or not; false for NaN and the infinities.
inline bool TruncatedFits(double value, int bits, bool isUnsigned) {
    if (!std::isfinite(value)) {
        return false;
    }
    bits = bits < 1 ? 1 : bits > 64 ? 64 : bits;
    double cut = std::trunc(value);
    if (isUnsigned) {
        return cut >= 0 && cut < std::ldexp(1.0, bits);
    }
    double top = std::ldexp(1.0, bits - 1);
    return cut >= -top && cut < top;
}

// TruncateToRange for the integer type T (an enumeration: its underlying type).
template <class T>
inline T TruncateTo(double value) {
    using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                std::type_identity<T>>::type;
    static_assert(std::is_integral_v<Integer> && sizeof(Integer) <= 8);
    return static_cast<T>(static_cast<Integer>(
        TruncateToRange(value, sizeof(Integer) * 8, std::is_unsigned_v<Integer>)));
}

// Float to int toward zero: NaN gives 0, values beyond the int range clamp to it.
inline int32_t TruncateToInt(double value) {
    return TruncateTo<int32_t>(value);
}

// A 64-bit int as an int: values beyond the int range clamp to it.
inline int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(value < INT32_MIN   ? INT32_MIN
                                : value > INT32_MAX ? INT32_MAX
                                                    : value);
}

// Whether a double keeps its meaning as a float: NaN, an infinity, or a finite value within the
// float range (rounded to the nearest float). A finite double beyond that range does not fit:
// it would turn into an infinity.
inline bool FitsFloat(double value) {
    return !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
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
