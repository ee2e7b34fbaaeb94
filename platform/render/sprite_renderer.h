#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace Platform {

// Shows a sprite at its entity's transform. There is no drawing yet: the component holds what
// a renderer would draw. A copy (Instantiate) copies every field.
class SpriteRenderer : public Component {
  public:
    // The sprite shown; nothing shows nothing.
    Ref<Sprite> sprite;
    // Multiplies the sprite's pixels; alpha 0 hides it.
    Color color{1, 1, 1, 1};
    // Higher orders draw over lower ones.
    int sortingOrder = 0;
    // Mirror the sprite horizontally / vertically.
    bool flipX = false;
    bool flipY = false;
};

}  // namespace Platform
