#include "gameplay/move/move_with_direction.h"

#include <glm/geometric.hpp>

#include "platform/core/transform.h"

namespace GamePlay::Func {

void MoveWithDirection::OnUpdate(float deltaTime) {
    if (glm::dot(dir, dir) < 1e-10f || speed == 0) {
        return;  // a standing mover leaves its transform untouched
    }
    transform().Translate(glm::normalize(dir) * speed * deltaTime);
}

}  // namespace GamePlay::Func
