/*
 * Starts a named clip and keeps a single reaction to the end of its playback.
 */
#include "gameplay/stage/clip_playback.h"

#include <utility>

namespace GamePlay::Func::detail {

Platform::AnimationState* PlayNamedFromStart(Common::Animation::ClipPlayerByName& player,
                                             const std::string& name) {
    player.PlayVoid(name);
    // PlayVoid returns no state, so it is fetched through the clip stored under the name.
    auto found = player.dic.find(name);
    Platform::AnimationPlayer* engine = player.anierComp.get();
    if (found == player.dic.end() || !engine) {
        return nullptr;
    }
    return engine->GetState(found->second);
}

void EndReaction::Attach(Platform::AnimationState* state, Platform::Function<void()> reaction) {
    // Has to come before the new values are stored, since Drop needs the old state_ and the old
    // reaction_ to undo the earlier Add.
    Drop();
    if (!state) {
        return;
    }
    state_ = Platform::Ref<Platform::AnimationState>(state);
    reaction_ = std::move(reaction);
    state->events.OnEnd.Add(reaction_);
}

void EndReaction::Drop() {
    if (Platform::AnimationState* state = state_.get()) {
        state->events.OnEnd.Remove(reaction_);
    }
    state_ = nullptr;
    reaction_ = nullptr;
}

}  // namespace GamePlay::Func::detail
