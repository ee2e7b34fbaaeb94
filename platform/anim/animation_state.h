#pragma once

#include <limits>
#include <memory>

#include "platform/anim/animation_clip.h"
#include "platform/core/delegate.h"
#include "platform/core/object.h"

namespace Platform {

// The end of a state's playback and what runs there.
struct AnimationStateEvents {
    // The normalised time at which OnEnd runs (NaN: the clip's end, 1).
    float normalizedEndTime = std::numeric_limits<float>::quiet_NaN();
    // Runs once each time playback passes the end time (each loop of a looping clip).
    Delegate<void()> OnEnd;
};

// One clip in one player: where its playback is. Owned by its player; refer to it through
// Ref<AnimationState> beyond the current call.
class AnimationState : public Object {
  public:
    explicit AnimationState(std::shared_ptr<AnimationClip> clip);

    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    // Seconds since the start (within the current loop for a looping clip).
    float time = 0;
    // Multiplies the player's speed.
    float speed = 1;
    bool isPlaying = false;
    AnimationStateEvents events;

    float length() const;
    // time / length; 0 for a clip of no length.
    float normalizedTime() const;

  private:
    std::shared_ptr<AnimationClip> clip_;
};

}  // namespace Platform
