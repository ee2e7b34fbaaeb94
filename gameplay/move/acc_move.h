#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/func/enum_funcs.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace GamePlay::Func {

// Accelerates its object's 2D body towards a target transform against drag, every fixed step,
// and can turn the object along its velocity. Homing bullets are built on it.
class AccMove : public Platform::Component {
  public:
    // What to home on; empty (or destroyed) leaves it idle.
    Platform::Ref<Platform::Entity> target;
    // World units per second squared.
    float acceleration = 0;
    // Per second: each step keeps e^(-drag x step) of the speed.
    float drag = 0;
    // Fired in every step that starts within checkRange of the target.
    Platform::Delegate<void()> OnReach;
    // The arrival distance, world units.
    float checkRange = 0.5f;
    // The speed after drag, world units per second.
    float speed = 0;
    // Whether to turn the object along its velocity (settings).
    bool updateAngle = false;
    // Which Euler angle receives the heading; its axis is chosen in the settings.
    Common::Func::EnumFuncs<Common::Func::ENUM_ASIX> asixFuncs;
    // Degrees added to the heading (settings).
    float angleOffset = 0;
    // The Rigidbody2D of its object, found when created.
    Platform::Ref<Platform::Rigidbody2D> body2D;
    // The current velocity, world units per second.
    glm::vec2 vector{0};
    // The local Euler angles written while turning; the object's own when created.
    glm::vec3 angle{0};
    // The last offset from the object to the target (x, y).
    glm::vec2 dir{0};

    void OnCreate() override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    void OnDestroy() override;

  private:
    float heading_ = 0;  // what the axis actions write
};

}  // namespace GamePlay::Func
