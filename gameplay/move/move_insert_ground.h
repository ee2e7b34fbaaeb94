#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/value.h"

namespace GamePlay::Func {

// Flies its object with linear tweens and sticks it into the ground (the spear): a flight
// (Direct, DirectSpin, Target) ends in Drop, which tips the object forward and sinks it to
// dropOffset + 1 before reporting it inserted. A new flight replaces whatever tween runs;
// disabling kills the tweens and keeps isInserted.
class MoveInsertGround : public Platform::Component {
  public:
    // World units per second of a flight.
    float speed = 0;
    // Seconds the drop takes.
    float dropTime = 0;
    // The depth at which the drop ends is dropOffset + 1 (settings).
    float dropOffset = 0;
    // Fired when a drop ends (stuck in the ground).
    Platform::Delegate<void()> OnInserted;
    // Fired when a drop starts.
    Platform::Delegate<void()> OnInserting;
    bool _isInserted = false;

    bool isInserted() const { return _isInserted; }

    // Turns the object's down axis along `dir`, raises it to z -0.5 and flies it by
    // dir x speed x time over `time` seconds, then Drop.
    void Direct(const glm::vec3& dir, float time);
    // As Direct, without turning, at z 0, then DropNotInsert.
    void DirectNotInsert(const glm::vec3& dir, float time);
    // Direct, spinning about the local z axis (against the sign of dir.x) in round(time) + 1
    // turns (halves to even) that end 0.05 s before the flight; dropTime becomes a quarter of
    // one turn. `curve` is accepted and not used.
    void DirectSpin(const glm::vec3& dir, float time, const Platform::Value& curve = {});
    // Turns the down axis towards `targetPos` and flies there (at z -0.5) at `speed`, then
    // Drop. Refused, with an error, while speed is not above 0.
    void Target(const glm::vec3& targetPos);
    // Lifts a stuck object over `duration` seconds: turns it so that its down axis points at
    // `targetPos` (x, y) and raises it to z -0.5. Running tweens go on; no completion.
    void Up(const glm::vec3& targetPos, float duration);
    // Kills the tweens, fires OnInserting, then over dropTime tips the object to Euler
    // (-45, 0, 0) and sinks it to z dropOffset + 1, and fires OnInserted.
    void Drop();
    // Kills the tweens and fires OnInserting; isInserted stays false.
    void DropNotInsert();

    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Kill();
    // Starts the flight of Direct and DirectNotInsert to position + dir x speed x time.
    void Fly(const glm::vec3& dir, float time, bool insert);
};

}  // namespace GamePlay::Func
