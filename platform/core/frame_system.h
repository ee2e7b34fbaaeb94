#pragma once

namespace Platform {

class Component;
class World;

// An engine module that takes part in the frame (physics, routines, tweens, audio, network).
// A World owns its systems; each phase runs the systems in the order they were added.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;

    // After every OnFixedUpdate of one fixed step (the physics step and its contacts).
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // Step 3: the input snapshot.
    virtual void Input() {}
    // Step 5: after every OnUpdate (routines, waits, delayed calls, tweens, network).
    virtual void Update() {}
    // After every OnLateUpdate.
    virtual void LateUpdate() {}
    // Step 7: visibility transitions.
    virtual void Visibility() {}
    // Step 8, before deferred destruction (end-of-frame continuations).
    virtual void EndOfFrame() {}
    // A component is about to be freed: drop everything that belongs to it.
    virtual void ComponentDestroyed(Component& component) { (void)component; }
};

}  // namespace Platform
