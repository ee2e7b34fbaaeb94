#pragma once

#include <glm/vec3.hpp>

#include "common/func/enum_funcs.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace Common::Func {

// Turns its object to face its 2D body's velocity about one local axis, every fixed step.
class UpdateBodyAngle : public Platform::Component {
  public:
    // Degrees added to the velocity's angle.
    float offset = 0;
    // The rigid body on the same object, taken when created.
    Platform::Ref<Platform::Rigidbody2D> body;
    // The local Euler angles written each step (degrees); the others keep their values.
    glm::vec3 angle{0};
    // The axis (`sub`) selects the action that runs; one action per axis, registered when
    // created, sets that component of `angle` to the angle from up to the velocity + offset.
    EnumFuncs<ENUM_ASIX> asixFuncs;

    void OnCreate() override;
    // With a body: runs the selected axis's action, then applies `angle`.
    void OnFixedUpdate(float fixedDeltaTime) override;
};

}  // namespace Common::Func
