#pragma once

#include <cstdint>
#include <glm/glm.hpp>

class b2Body;

namespace Platform {

class Entity;
class Rigidbody2D;

// The Box2D body of a Rigidbody2D, or of a collider that no Rigidbody2D carries, and the pose
// last exchanged between the body and its entity's transform (so that only real moves are
// copied either way). A copy starts without a body: a copied component makes its own.
struct BodyState {
    BodyState() = default;
    BodyState(const BodyState&) {}
    BodyState& operator=(const BodyState&) = delete;

    b2Body* body = nullptr;
    Entity* entity = nullptr;          // whose transform the body follows
    Rigidbody2D* rigidbody = nullptr;  // nullptr for a collider's own static body
    glm::vec2 transformPosition{0};    // the transform's pose after the last exchange
    float transformAngle = 0;          // radians
    uint64_t transformStamp = 0;       // the transform's worldStamp when that pose was read
    glm::vec2 bodyPosition{0};         // the body's pose after the last exchange
    float bodyAngle = 0;
    bool poseRefused = false;      // the transform's last pose was not finite and was not followed
    bool velocityRefused = false;  // the last step would have carried the velocity beyond floats
};

}  // namespace Platform
