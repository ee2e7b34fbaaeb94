#pragma once

#include "platform/core/component.h"

namespace Platform::UI {

// Clips the entity's descendants to its rectangle: pointer events outside it do not reach
// them.
class Mask : public Component {
  public:
    // Whether the entity's own graphic is shown as well.
    bool showMaskGraphic = true;

    // Told that the stencil state of a graphic it clips changed (its material was written);
    // the masking is worked out again, which here only counts.
    void RecalculateMasking() { ++maskingRecalculations_; }
    int maskingRecalculations() const { return maskingRecalculations_; }

  private:
    int maskingRecalculations_ = 0;
};

}  // namespace Platform::UI
