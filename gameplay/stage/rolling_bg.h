#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace GamePlay::Func {

// Scrolls a UI background sideways by moving one vertical edge of its rectangle, wrapping back
// to 0 once the edge has travelled `distance`.
class RollingBg : public Platform::Component {
  public:
    // The wrap distance, UI units (settings).
    float distance = 0;
    // UI units per second (settings); below 0 it moves the right edge, otherwise the left one.
    float speed = 0;
    // The rectangle of its object, found when created.
    Platform::Ref<Platform::UI::RectTransform> rectTransform;

    void OnCreate() override;
    // Moves the chosen edge's x offset by -speed x frame time (game time), or back to 0 once
    // its size reaches `distance`.
    void OnUpdate(float deltaTime) override;
};

}  // namespace GamePlay::Func
