#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "platform/core/world.h"
#include "support/physics_scene.h"

namespace GamePlay::Testing {

// A physics scene for the movers: bodies without gravity, stepped one 0.02 s frame (one fixed
// step) at a time.
class MoveScene : public Platform::Testing::PhysicsScene {
  protected:
    // A dynamic body with a small circle at `position`.
    Platform::Entity* Mover(const std::string& name, glm::vec2 position,
                            Platform::RigidbodyType2D type = Platform::RigidbodyType2D::Dynamic) {
        Platform::Entity* e = At(name, position);
        Body(e, type);
        Circle(e, 0.1f);
        return e;
    }
    static bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
};

}  // namespace GamePlay::Testing
