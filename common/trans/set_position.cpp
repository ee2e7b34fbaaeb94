/*
 * Moves its object towards the target each frame, and leaves it in place without one.
 */
#include "common/trans/set_position.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Common::Trans {

void SetPosition::OnUpdate(float deltaTime) {
    (void)deltaTime;
    Platform::Entity* followed = target.get();
    if (!followed) {
        return;
    }
    glm::vec3 goal = followed->transform().position();
    // With delay 0.25, a goal 8 away is approached by 2, then 1.5.
    pos = delay == 0 ? goal : glm::mix(transform().position(), goal, std::clamp(delay, 0.0f, 1.0f));
    transform().setPosition(pos);
}

}  // namespace Common::Trans
