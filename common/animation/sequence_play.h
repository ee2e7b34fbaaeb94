#pragma once

#include <memory>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/anim/animation_state.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Common::Animation {

// Plays its clips one after the other through the animation player on the same object,
// reporting each step (OnNext) and the end (OnEnd). A looping last clip never ends it.
class SequencePlay : public Platform::Component {
  public:
    Platform::Delegate<void()> OnNext;
    Platform::Delegate<void()> OnEnd;
    std::vector<std::shared_ptr<Platform::AnimationClip>> clips;
    // The step being played; written through setIndex.
    int _index = 0;
    Platform::Ref<Platform::AnimationPlayer> ani;
    std::shared_ptr<Platform::AnimationClip> clip;
    // The playing state of `clip`, whose end callbacks the sequence uses.
    Platform::Ref<Platform::AnimationState> aniEvents;

    int index() const { return _index; }
    // Stores the step, calls OnNext, then plays the step.
    void setIndex(int step);
    // Plays the step at index from its start; nothing past the end or for a missing clip.
    void Play();
    // The next step.
    void Next();
    // Stops listening to the clip's end and calls OnEnd.
    void End();

    void OnCreate() override;
    // Starts over at step 0.
    void OnEnable() override;
    // Clears OnNext and OnEnd.
    void OnDestroy() override;

  private:
    Platform::Function<void()> NextHandler();
    Platform::Function<void()> EndHandler();
};

}  // namespace Common::Animation
