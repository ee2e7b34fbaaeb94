/*
 * Eases an object's x and y towards a followed entity, one spring step per frame. Creation records
 * the depth; each update reads the current position, advances the axes separately, clamps the
 * result and writes it back. Spring velocity carries over between frames.
 */
#include "common/func/camera_follow_2d.h"

#include <algorithm>
#include <cmath>

#include "common/func/rect_extensions.h"
#include "platform/core/transform.h"

namespace Common::Func {
namespace {

// Critically damped spring towards `to` over about `smoothTime` seconds; `velocity` is the
// spring's state and is updated. Never overshoots the target.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = from - to;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = to + (change + temp) * decay;
    // True once the step reaches or passes the target; it then lands exactly there with velocity
    // 0.
    if ((to - from > 0.0f) == (result > to)) {
        result = to;
        velocity = dt > 0 ? (result - to) / dt : 0.0f;
    }
    return result;
}

}  // namespace

void CameraFollow2D::OnCreate() {
    z = transform().position().z;
}

void CameraFollow2D::OnUpdate(float deltaTime) {
    Platform::Entity* followed = target.get();
    if (!followed) {
        return;
    }
    targetPos = glm::vec2(followed->transform().position()) + offset;
    glm::vec3 at = transform().position();
    pos.x = SmoothDamp(at.x, targetPos.x, velocity.x, speed, deltaTime);
    pos.y = SmoothDamp(at.y, targetPos.y, velocity.y, speed, deltaTime);
    pos.z = 0;
    RectExtensions::Clamp(clampRect, &pos);
    pos.z = z;
    transform().setPosition(pos);
}

}  // namespace Common::Func
