#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace GamePlay::Func {

// Steers its object's 2D body to a point and reports the progress and the arrival. Idle when
// created; Move arms it, and an enabled, armed component moves.
class MoveToPos : public Platform::Component {
  public:
    // Set in the settings; not used by the component.
    Platform::Ref<Platform::Entity> TransAvatar;
    // World units per second.
    float moveSpeed = 0;
    // The destination, world units.
    glm::vec2 targetPos{0};
    // The body it steers: set in the settings, or the Rigidbody2D of its object when created.
    Platform::Ref<Platform::Rigidbody2D> body2D;
    // The offset from the current position to targetPos.
    glm::vec2 _dir{0};
    // The remaining distance, world units.
    float dis = 0;
    // The last sampled position.
    glm::vec2 curPos{0};
    // True while idle.
    bool isMoveEnd = true;
    // Fired once on arrival (within 0.05 units).
    Platform::Delegate<void()> onMoveEnd;
    // The remaining distance as a share of the distance at the start: 1 falling to 0.
    float per = 0;
    // The distance at the start, world units.
    float total = 0;
    // Receives `per` every frame while armed.
    Platform::Delegate<void(float)> onPer;

    glm::vec2 dir() const { return _dir; }

    // Arms the mover towards `pos` (world units) from where it stands now; does not enable the
    // component.
    void Move(const glm::vec2& pos);
    // Disarms and disables the component and stops the body.
    void Stop();

    void OnCreate() override;
    // Velocity = normalised offset x moveSpeed, while armed.
    void OnFixedUpdate(float fixedDeltaTime) override;
    // Samples the position, updates the distance and `per`, fires onPer, and ends the move
    // (velocity zero, onMoveEnd) within 0.05 units.
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

  private:
    void Sample();
    void Halt();
};

}  // namespace GamePlay::Func
