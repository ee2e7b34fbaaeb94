#pragma once

#include <string>
#include <string_view>

#include "platform/ui/label.h"
#include "platform/ui/slider.h"

// The progress screens of start-up: a bar, its percent label and a notice with moving dots.
namespace Common::Resource {

// A fraction (0 to 1) as a percent rounded to two decimals, in its shortest form, followed by
// "%": 2/3 gives "66.67%", 0 gives "0%", 0.5 gives "50%".
std::string FormatPercent(float fraction);

// Shows `fraction` on `bar` and, as FormatPercent, on `label`; a missing one is left out.
void ShowProgress(Platform::UI::Slider* bar, Platform::UI::Label* label, float fraction);

// One frame of the notice's dot animation: adds `deltaTime` to `timeCount`; once it exceeds
// 0.2 s, `label` (when given) shows `notice` followed by `pointCount` dots, `pointCount`
// advances (1, 2, 3, 1, ...) and `timeCount` is set to 0.
void AnimateNotice(Platform::UI::Label* label, std::string_view notice, int& pointCount,
                   float& timeCount, float deltaTime);

}  // namespace Common::Resource
