#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/physics/body_state.h"

namespace Platform {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A Box2D body that moves its entity: dynamic bodies respond to forces and contacts, kinematic
// ones move only by their velocity (or MovePosition), static ones stay put. Every Collider2D at
// or below its entity (up to the next Rigidbody2D) is carried by this body.
//
// The body exists from the first activation until the component is destroyed; a disabled
// Rigidbody2D takes its body, with the colliders it carries, out of the simulation (their
// contacts end) and keeps its velocity for when it runs again. Settings may be set at any time.
class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    // Copies the settings and the current velocity, never the body.
    Rigidbody2D(const Rigidbody2D& other);

    RigidbodyType2D bodyType() const { return settings_.type; }
    // Changing the type ends the body's contacts; those that still apply begin again next step.
    void setBodyType(RigidbodyType2D type);

    // World units per second.
    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 velocity);

    // Linear damping, per second: each step divides the velocity by (1 + step x drag).
    float drag() const { return settings_.drag; }
    void setDrag(float drag);

    // Kilograms; never below 0.0001. Dynamic bodies only.
    float mass() const { return settings_.mass; }
    void setMass(float mass);

    // Multiplies the physics system's gravity for this body.
    float gravityScale() const { return settings_.gravityScale; }
    void setGravityScale(float scale);

    // Keeps the body (and its transform) from turning.
    bool freezeRotation() const { return settings_.freezeRotation; }
    void setFreezeRotation(bool freeze);

    // The body's position in world units (its transform's until the body exists).
    glm::vec2 position() const;

    // Moves a dynamic or kinematic body to `position` (world units) during the next fixed step,
    // through a velocity that is given back after that step, so that it pushes what lies in
    // its way. The last call before a step wins. Box2D moves a body at most 2 world units per
    // step; a farther target is reached over several calls.
    void MovePosition(glm::vec2 position);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsSystem2D;
    friend class Collider2D;

    struct Settings {
        RigidbodyType2D type = RigidbodyType2D::Dynamic;
        glm::vec2 velocity{0};
        float drag = 0;
        float mass = 1;
        float gravityScale = 1;
        bool freezeRotation = false;
    };
    struct Runtime {
        BodyState body;
        std::optional<glm::vec2> moveTarget;
        std::optional<glm::vec2> velocityBeforeMove;
    };

    // Gives the body the configured mass, spread as its colliders' areas spread it.
    void UpdateMass();
    // Called by the physics system around a step: MovePosition's velocity, and its undoing.
    void BeginMove(float fixedDeltaTime);
    void EndMove();

    Settings settings_;
    Runtime runtime_;
};

}  // namespace Platform
