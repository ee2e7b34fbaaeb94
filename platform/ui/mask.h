#pragma once

#include "platform/core/component.h"

namespace Platform::UI {

// Clips the entity's descendants to its rectangle: pointer events outside it do not reach
// them.
class Mask : public Component {
  public:
    // Whether the entity's own graphic is shown as well.
    bool showMaskGraphic = true;
};

}  // namespace Platform::UI
