#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace GamePlay::Func {

// Moves its transform along a fixed direction every frame, with no end. Emitters and bullet
// components set `dir` when they launch the object.
class MoveWithDirection : public Platform::Component {
  public:
    // The direction of travel, any length; a zero vector stands still.
    glm::vec3 dir{0};
    // World units per second.
    float speed = 0;

    // Translates in world space by normalised dir x speed x frame time (game time).
    void OnUpdate(float deltaTime) override;
};

}  // namespace GamePlay::Func
