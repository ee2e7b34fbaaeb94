#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace GamePlay::Func {

// Flies its transform towards a target transform, faster the longer it flies: `speed` plus 4
// units per second for every second flown since it was last enabled. Pick-ups fly to the hero
// with it.
class SmoothMoveToTarget : public Platform::Component {
  public:
    // What to fly to; empty (or destroyed) leaves it idle.
    Platform::Ref<Platform::Entity> target;
    // World units per second at the start of a flight.
    float speed = 0;
    // Fired in every frame that starts within 0.1 units of the target; the component does not
    // stop by itself.
    Platform::Delegate<void()> OnMoveEnd;
    // The last offset from the object to the target (x, y).
    glm::vec2 dir{0};
    // Seconds flown since the component was last enabled.
    float moveDeltaTime = 0;

    // `dir` with z 0.
    glm::vec3 moveDir() const { return {dir, 0}; }

    void OnUpdate(float deltaTime) override;
    // Resets moveDeltaTime, so that the next flight starts at `speed`.
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace GamePlay::Func
