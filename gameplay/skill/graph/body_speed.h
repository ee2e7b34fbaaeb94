#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace Quorvel::SkillGraph::Func {

// Keeps a body moving at a constant speed along its current direction: disabled when created,
// SetSpeed enables it; every fixed step the velocity becomes its own direction x `speed`.
class BodySpeed : public Platform::Component {
  public:
    Platform::Ref<Platform::Rigidbody2D> body2d;
    // World units per second.
    float speed = 0;

    // Stores `speed` and enables the component.
    void SetSpeed(float speed);

    void OnCreate() override;
    // A body at rest has no direction and keeps standing.
    void OnFixedUpdate(float fixedDeltaTime) override;
};

}  // namespace Quorvel::SkillGraph::Func
