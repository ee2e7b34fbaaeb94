#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/core/ref.h"

namespace Platform {

class Collider2D;
class Rigidbody2D;

// One side's view of a collision contact, handed to OnCollisionEnter / Stay / Exit.
struct Collision2D {
    // The other collider.
    Ref<Collider2D> collider;
    // The Rigidbody2D that carries the other collider; empty when it has a static body of its own.
    Ref<Rigidbody2D> rigidbody;
    // World points of contact; the first `contactCount` are set (none on exit).
    std::array<glm::vec2, 2> contacts{};
    int contactCount = 0;
    // The other body's velocity minus this one's, in world units per second.
    glm::vec2 relativeVelocity{0};
};

}  // namespace Platform
