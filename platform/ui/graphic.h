#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"

namespace Platform::UI {

class Canvas;
class RectTransform;

// Something a canvas shows: its colour (alpha included) and whether pointer events can hit it.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The rectangle on the same entity, or nullptr.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this entity, or nullptr.
    Canvas* canvas() const;
};

}  // namespace Platform::UI
