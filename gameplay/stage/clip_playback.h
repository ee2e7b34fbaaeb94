#pragma once

#include <string>

#include "common/animation/clip_player_by_name.h"
#include "platform/anim/animation_state.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace GamePlay::Func::detail {

// Plays the clip named `name` from its start (ClipPlayerByName::PlayVoid, which logs a missing
// name) and returns its state, owned by the animation player; nullptr when nothing plays.
Platform::AnimationState* PlayNamedFromStart(Common::Animation::ClipPlayerByName& player,
                                             const std::string& name);

// One reaction to the end of a clip's playback, kept on at most one state: attaching it again
// (to the same or another state) first takes it off the state it was on, so replays never
// stack reactions.
class EndReaction {
  public:
    EndReaction() = default;
    // A copy (of a component copied from a template) starts with no reaction.
    EndReaction(const EndReaction&) {}
    EndReaction& operator=(const EndReaction&) { return *this; }
    ~EndReaction() = default;

    // Runs `reaction` each time `state` passes its end; nothing for a null state.
    void Attach(Platform::AnimationState* state, Platform::Function<void()> reaction);
    // Takes the reaction off its state, if that still exists.
    void Drop();

  private:
    Platform::Ref<Platform::AnimationState> state_;
    Platform::Function<void()> reaction_;
};

}  // namespace GamePlay::Func::detail
