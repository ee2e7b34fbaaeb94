#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "common/animation/clip_player_by_name.h"
#include "common/func/ref_state.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Player {

// The hero's movement: every fixed step the hub's controller direction times the hero's speed
// (the script layer's "moveSpeed" role attribute) and the controller's speed rate becomes the
// body's velocity. It mirrors the hero to the side it walks, plays the state "idle" or "move"
// (when the animation has it), and raises
// PlayerMovePerUnit, PlayerStartMove, PlayerStopMove and PlayerStop1Sec. Skills stick the hero
// to the spot or reverse its input for a while. Needs the hub when created.
class Move : public Platform::Component {
  public:
    // The hero's animation states by name (settings); its object is the one mirrored.
    Platform::Ref<Common::Animation::ClipPlayerByName> ani;
    // The hero's body: set in the settings, or the Rigidbody2D of its object when created.
    Platform::Ref<Platform::Rigidbody2D> rigidbody2d;
    Platform::Ref<Env> env;
    // Held by skills: while active they cancel sticking, reversing and slow-down areas.
    Common::Func::RefState cannotStop;
    Common::Func::RefState cannotReverse;
    Common::Func::RefState cannotSlowDown;
    // Seconds left stuck (no movement) and reversed (moving against the input).
    float stickTime = 0;
    float reverseTime = 0;
    // The factor applied to stick time added.
    float stickTimeReduceRate = 1;
    // The last input direction.
    glm::vec2 ctrlDir{0};
    // The working copy of the animation object's local scale.
    glm::vec3 scale{1};
    // World units left until the next PlayerMovePerUnit.
    float moveDistance = 1;
    bool _isMoving = false;
    // Seconds left until the next PlayerStop1Sec.
    float stopCount = 1;

    // Adds `seconds` x stickTimeReduceRate to stickTime, unless stickTime is already at least
    // that much.
    void AddStickTime(float seconds);
    // World units per second: 0 while stuck, the negated role attribute while reversed, else
    // the role attribute "moveSpeed", asked of the script layer on every read. Without a
    // script environment it reads 0 (logged once).
    float moveSpeed() const;
    bool isMoving() const { return _isMoving; }
    // On a change only: true raises PlayerStartMove; false raises PlayerStopMove and restarts
    // the one-second stop count.
    void setIsMoving(bool value);

    void OnCreate() override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    // Stops the body.
    void OnDisable() override;

  private:
    void Face(float x);
    void TryPlay(const std::string& state);
    void CountDistance(float fixedDeltaTime);
    void CountStop(float fixedDeltaTime);

    mutable bool warnedNoScripts_ = false;
    bool warnedNoController_ = false;
};

}  // namespace Quorvel::Player
