#pragma once

#include <glm/vec2.hpp>

#include "platform/core/transform.h"
#include "platform/reflect/markers.h"
#include "platform/tween/tween.h"

// Tween shortcuts on a transform, through its world's TweenSystem. World units and seconds.
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// Kills the tweens of `trans` without completing them and starts a linear move to (pos.x,
// pos.y, 0) at `speed` units a second; returns its duration (x-y distance / speed). A speed
// that is not above 0 is logged as an error: nothing is killed or started, and it returns 0.
QUORVEL_EXTENSION float MoveToPos(Platform::Transform& trans, const glm::vec2& pos, float speed);
// The same move lasting `duration` seconds; returns the tween.
QUORVEL_EXTENSION Platform::Tween& MoveToPosByDuration(Platform::Transform& trans,
                                                       const glm::vec2& pos, float duration);

// Play or pause every tween of the transform.
QUORVEL_EXTENSION void PlayTween(Platform::Transform& transform);
QUORVEL_EXTENSION void PauseTween(Platform::Transform& transform);

}  // namespace Common::Utils
