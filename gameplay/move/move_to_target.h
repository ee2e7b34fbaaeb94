#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace GamePlay::Func {

// Steers its object's 2D body straight at a target transform every fixed step, at a fixed
// speed, and keeps the side (left or right) it faces while doing so. Enemies chase the hero
// with it.
class MoveToTarget : public Platform::Component {
  public:
    // World units per second.
    float moveSpeed = 0;
    // What to chase; empty (or destroyed) leaves the component idle.
    Platform::Ref<Platform::Entity> target;
    // The last offset from the body to the target (x, y), world units.
    glm::vec2 _dir{0};
    // Fired with the new value whenever `facing` changes.
    Platform::Delegate<void(int)> OnFacingChange;
    // -1 left, 1 right, 0 before the first change.
    int _facing = 0;
    // The body it steers: set in the settings, or the Rigidbody2D of its object when created.
    Platform::Ref<Platform::Rigidbody2D> body2D;
    // Set in the settings; not used by the component.
    glm::vec3 scale{0};

    glm::vec2 dir() const { return _dir; }
    int facing() const { return _facing; }
    // Ignores 0 and the current value; otherwise stores `value` and fires OnFacingChange.
    void setFacing(int value);

    // Clears `target` and stops the body.
    void Stop();

    void OnCreate() override;
    // Velocity = normalised offset to the target x moveSpeed (zero at the target); facing
    // follows the sign of the offset's x, and stays when it is 0.
    void OnFixedUpdate(float fixedDeltaTime) override;
    void OnDestroy() override;
};

}  // namespace GamePlay::Func
