#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/assets/asset_reference.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/tasks/task.h"
#include "platform/ui/canvas.h"

namespace Quorvel::UI {

// The layer of edge-of-screen arrows (`Env.directionArrow`): pooled arrows that point at
// objects off the screen, pinned on a frame inset from the screen's edges.
class DirectionArrow : public Platform::Component {
  public:
    // The arrow frame in screen pixels, shared by the arrows.
    struct PointsContainer {
        // Lower-left, upper-left, upper-right, lower-right.
        std::vector<glm::vec2> points;
        glm::vec2 center{0};
    };

    // Converts screen points with its camera.
    Platform::Ref<Platform::UI::Canvas> canvas;
    // The arrow template (its root carries a DirectionArrowItem).
    Platform::AssetReference TemplateItem;
    // Insets of the frame from the screen's edges, pixels in all (half on each side).
    float offsetWidth = 0;
    float offsetHeight = 0;
    // Built when created.
    std::shared_ptr<PointsContainer> pointsContainer;

    // Adds an arrow for `target` from the pool (no limit), under this layer; `sprite`, when
    // given, becomes its icon at alpha 1. Completes once the arrow is up (nothing when the pool
    // gives none); a failed template load fails the task.
    Platform::Task<void> AddArrow(Platform::Entity* target, float offset,
                                  Platform::Sprite* sprite = nullptr);

    // Builds the frame: from (offsetWidth / 2, offsetHeight / 2), the screen's size less the
    // insets.
    void OnCreate() override;
};

}  // namespace Quorvel::UI
