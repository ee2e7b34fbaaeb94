#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/material.h"

namespace Platform::UI {

class Canvas;
class RectTransform;

// Something a canvas shows: its colour (alpha included) and whether pointer events can hit it.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // The material it is shown with; none for the default one. Copies of the graphic share it.
    std::shared_ptr<Material> material;

    // The rectangle on the same entity, or nullptr.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this entity, or nullptr.
    Canvas* canvas() const;
};

}  // namespace Platform::UI
