#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace Platform::UI {

// A UI image: its colour, alpha included (a fade tweens the alpha), and the sprite it shows.
class Image : public Component {
  public:
    Color color{1, 1, 1, 1};
    Ref<Sprite> sprite;
};

}  // namespace Platform::UI
