#include "common/trans/set_position.h"

#include <algorithm>

namespace Common::Trans {

void SetPosition::OnUpdate(float) {
    const Platform::Entity* to = target.get();
    if (!to) {
        return;
    }
    const glm::vec3 goal = to->transform().position();
    pos = delay == 0 ? goal
                     : transform().position() +
                           (goal - transform().position()) * std::clamp(delay, 0.0f, 1.0f);
    transform().setPosition(pos);
}

}  // namespace Common::Trans
