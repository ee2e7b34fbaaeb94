#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Common::UI {

// A UI element that follows a world object on screen, raised by offsetY.
class AttachToWorldObj : public Platform::Component {
  public:
    Platform::Ref<Platform::UI::Canvas> canvas;
    // The followed object.
    Platform::Ref<Platform::Entity> target;
    float offsetY = 0;
    // Read through rect.
    Platform::Ref<Platform::UI::RectTransform> _rect;

    // Its own rectangle, found on first use.
    Platform::UI::RectTransform* rect();
    // Places the element over the target, seen by the main camera; nothing without a target,
    // canvas, parent rectangle or main camera.
    void SetPos();
    // Places the element at a screen point (no offset).
    void SetPos(glm::vec2 screenPoint);
    void OnUpdate(float deltaTime) override;

  private:
    void Place(glm::vec2 screenPoint, float raise);
};

}  // namespace Common::UI
