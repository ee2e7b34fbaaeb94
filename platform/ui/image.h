#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"

namespace Platform::UI {

// A UI image: its colour, alpha included (a fade tweens the alpha).
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
};

}  // namespace Platform::UI
