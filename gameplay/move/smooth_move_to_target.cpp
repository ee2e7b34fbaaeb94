/*
 * Steps the transform directly, without a body, and aims again at the target's current position
 * every frame. The time flown feeds the speed, and disabling the component is what resets it.
 */
#include "gameplay/move/smooth_move_to_target.h"

#include <glm/geometric.hpp>

#include "common/utils/geometry.h"
#include "platform/core/transform.h"

namespace GamePlay::Func {
namespace {

constexpr float kGainPerSecond = 4;
constexpr float kArrivalDistance = 0.1f;

}  // namespace

void SmoothMoveToTarget::OnUpdate(float deltaTime) {
    Platform::Entity* to = target.get();
    if (!to) {
        return;
    }
    dir = glm::vec2(to->transform().position() - transform().position());
    // With `speed` 2, after 1.5 s of flight the object moves at 2 + 4 x 1.5 = 8 units per second.
    const glm::vec2 step =
        Common::Utils::Normalized(dir) * (speed + kGainPerSecond * moveDeltaTime) * deltaTime;
    transform().Translate({step, 0});
    moveDeltaTime += deltaTime;
    // `dir` was measured before this frame's step, so an arrival made by the step is noticed in
    // the next frame at the earliest.
    if (OnMoveEnd && glm::length(dir) < kArrivalDistance) {
        OnMoveEnd.Invoke();
    }
}

void SmoothMoveToTarget::OnDisable() {
    moveDeltaTime = 0;
}

void SmoothMoveToTarget::OnDestroy() {
    OnMoveEnd.Clear();
}

}  // namespace GamePlay::Func
