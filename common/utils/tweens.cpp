/*
 * Starts, plays and pauses tweens through the TweenSystem of the transform's own world. MoveToPos
 * turns a speed into a duration and hands over to MoveToPosByDuration, so both replace running
 * tweens in the same way.
 */
#include "common/utils/tweens.h"

#include <glm/geometric.hpp>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace Common::Utils {
namespace {

Platform::TweenSystem& TweensOf(Platform::Transform& transform) {
    return transform.entity().world().GetSystem<Platform::TweenSystem>();
}

}  // namespace

float MoveToPos(Platform::Transform& trans, const glm::vec2& pos, float speed) {
    // Written as a negation so that NaN is refused along with 0 and negative speeds.
    if (!(speed > 0)) {
        Platform::Log::ErrorF("MoveToPos: '{}' cannot move at speed {}; give a speed above 0",
                              trans.entity().name(), speed);
        return 0;
    }
    // From (0, 0) to (3, 4) at speed 2 takes 5 / 2 = 2.5 seconds.
    const float duration = glm::distance(glm::vec2(trans.position()), pos) / speed;
    MoveToPosByDuration(trans, pos, duration);
    return duration;
}

Platform::Tween& MoveToPosByDuration(Platform::Transform& trans, const glm::vec2& pos,
                                     float duration) {
    Platform::TweenSystem& tweens = TweensOf(trans);
    // Must come before Move, or the new tween would be killed too.
    tweens.Kill(trans.entity(), false);
    return tweens.Move(trans, {pos.x, pos.y, 0}, duration).SetEase(Platform::Ease::Linear);
}

void PlayTween(Platform::Transform& transform) {
    TweensOf(transform).Play(transform.entity());
}

void PauseTween(Platform::Transform& transform) {
    TweensOf(transform).Pause(transform.entity());
}

}  // namespace Common::Utils
