#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_state.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"

namespace Platform {

// Plays one clip at a time on its entity. Each frame (OnUpdate, game time) the playing state
// advances by deltaTime x speed x the state's speed, fires the clip events it passes through
// onEvent, and runs its end callback when it passes the end time; a clip that does not loop
// then stops at its end.
class AnimationPlayer : public Component {
  public:
    AnimationPlayer() = default;
    // Copies the settings; a copy starts with no playback.
    AnimationPlayer(const AnimationPlayer& other)
        : Component(other), clips(other.clips), speed(other.speed), onEvent(other.onEvent) {}

    // Clips known by name (the first of a name wins); Play also takes clips not listed.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    float speed = 1;
    // A clip event reached: its function name.
    Delegate<void(const std::string&)> onEvent;

    // Plays the clip, stopping the others; one already playing goes on from where it is.
    // Returns its state (owned by the player), or nullptr for no clip.
    AnimationState* Play(const std::shared_ptr<AnimationClip>& clip);
    // The same from the clip's start.
    AnimationState* PlayFromStart(const std::shared_ptr<AnimationClip>& clip);
    // Plays the clip named `name` from `clips`; nullptr when there is none.
    AnimationState* TryPlay(std::string_view name);
    // Stops every state and rewinds it.
    void Stop();
    // The playing state, or nullptr.
    AnimationState* current() const;
    bool isPlaying() const { return current() != nullptr; }
    // The state of a clip, made on first use.
    AnimationState* GetState(const std::shared_ptr<AnimationClip>& clip);

    void OnUpdate(float deltaTime) override;

  private:
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace Platform
