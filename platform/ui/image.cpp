/*
 * Limits how much of an image is filled.
 */
#include "platform/ui/image.h"

#include <algorithm>

namespace Platform::UI {

void Image::setFillAmount(float amount) {
    // NaN fails the comparison and so ends up as 0.
    fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace Platform::UI
