/*
 * Builds the NonFiniteError text, putting parentheses around the values only when there are
 * several: 0.5 and nan read "(0.5, nan)", a lone nan stays bare.
 */
#include "platform/core/finite.h"

#include <fmt/format.h>

namespace Platform {

void ThrowNonFinite(std::string_view operation, std::string_view argument, const float* values,
                    int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += fmt::format("{}{}", i ? ", " : "", values[i]);
    }
    if (count > 1) {
        text = "(" + text + ")";
    }
    throw NonFiniteError(fmt::format("{}: {} must be finite, not {}", operation, argument, text));
}

}  // namespace Platform
