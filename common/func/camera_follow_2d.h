#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/rect.h"
#include "platform/core/ref.h"

namespace Common::Func {

// Keeps its object (the battle camera) on `target` with critically damped smoothing, its x
// and y held inside `clampRect` and its depth kept.
class CameraFollow2D : public Platform::Component {
  public:
    Platform::Ref<Platform::Entity> target;
    // Added to the target's x and y.
    glm::vec2 offset{0};
    // Smoothing time, seconds: about the time to reach the target.
    float speed = 0;
    // The rectangle the camera's x and y stay in.
    Platform::Rect clampRect;
    // The smoothing state, world units per second.
    glm::vec2 velocity{0};
    // The point followed in the last frame.
    glm::vec2 targetPos{0};
    // The position set in the last frame.
    glm::vec3 pos{0};
    // The camera's own depth, taken when created.
    float z = 0;

    void OnCreate() override;
    // While a target is set: smooths x and y towards it, clamps, keeps z.
    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::Func
