/*
 * Turns a load fraction into text and drives the bar and the dotted notice; the animation's state
 * belongs to the caller.
 */
#include "common/resource/progress_text.h"

#include <fmt/format.h>

#include <cmath>

namespace Common::Resource {

std::string FormatPercent(float fraction) {
    // Scaling by 100 twice keeps two decimals: 2/3 becomes 6666.67, rounds to 6667 and gives
    // 66.67.
    float percent = std::round(fraction * 100.0f * 100.0f) / 100.0f;
    // Negative zero also equals 0, so a tiny negative fraction prints "0%" and not "-0%".
    return fmt::format("{}%", percent == 0 ? 0.0f : percent);
}

void ShowProgress(Platform::UI::Slider* bar, Platform::UI::Label* label, float fraction) {
    if (bar) {
        bar->setValue(fraction);
    }
    if (label) {
        label->text = FormatPercent(fraction);
    }
}

void AnimateNotice(Platform::UI::Label* label, std::string_view notice, int& pointCount,
                   float& timeCount, float deltaTime) {
    timeCount += deltaTime;
    if (!(timeCount > 0.2f)) {
        return;
    }
    if (label) {
        label->text = std::string(notice);
        // A negative count cast to size_t would be huge, so it counts as no dots.
        label->text.append(static_cast<size_t>(pointCount < 0 ? 0 : pointCount), '.');
    }
    pointCount = pointCount >= 3 ? 1 : pointCount + 1;
    timeCount = 0;
}

}  // namespace Common::Resource
