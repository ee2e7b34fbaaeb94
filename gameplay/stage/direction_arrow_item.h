#pragma once

#include <memory>

#include "gameplay/stage/direction_arrow.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Quorvel::UI {

// One pooled arrow. Every frame it rests on its target's screen point while that is inside the
// frame (head and icon hidden), or sits where the line from the frame's centre to the target
// leaves the frame, its head turned outwards. It goes back to its pool once its target is
// inactive or destroyed.
class DirectionArrowItem : public Platform::Component {
  public:
    // The arrow head and the target's picture; set in the settings.
    Platform::Ref<Platform::UI::RectTransform> sub;
    Platform::Ref<Platform::UI::Image> icon;
    // Stored by Init, otherwise not used.
    float offset = 0;
    Platform::Ref<Platform::UI::Canvas> canvas;
    Platform::Ref<Platform::Entity> target;
    // Its own rectangle and its parent's.
    Platform::Ref<Platform::UI::RectTransform> rect;
    Platform::Ref<Platform::UI::RectTransform> parentRect;
    std::shared_ptr<DirectionArrow::PointsContainer> pointsContainer;

    // Stores the arguments, finds the rectangles, hides the icon (alpha 0) and updates once.
    void Init(Platform::Entity* target, float offset, Platform::UI::Canvas* canvas,
              std::shared_ptr<DirectionArrow::PointsContainer> pointsContainer);

    void OnUpdate(float deltaTime) override;

  private:
    void Follow();
    void Recover();

    // Whether Init gave a target in this life: one that reads as missing then was destroyed.
    bool hadTarget_ = false;
};

}  // namespace Quorvel::UI
