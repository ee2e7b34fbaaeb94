/*
 * Chains clips by hooking the end callback of each clip's animation state. Enabling sets step 0;
 * setIndex announces a step and plays it, the state's end calls Next, and Next sets the following
 * step. The last clip hooks End instead, unless it loops.
 */
#include "common/animation/sequence_play.h"

#include "platform/core/entity.h"

namespace Common::Animation {

Platform::Function<void()> SequencePlay::NextHandler() {
    return Platform::Function<void()>::Bind(this, &SequencePlay::Next);
}

Platform::Function<void()> SequencePlay::EndHandler() {
    return Platform::Function<void()>::Bind(this, &SequencePlay::End);
}

void SequencePlay::OnCreate() {
    ani = entity().GetComponent<Platform::AnimationPlayer>();
}

void SequencePlay::OnEnable() {
    setIndex(0);
}

void SequencePlay::OnDestroy() {
    OnNext.Clear();
    OnEnd.Clear();
}

void SequencePlay::setIndex(int step) {
    // Stored before OnNext so that listeners read the new step. OnNext is also called for a step
    // that Play then refuses, such as a missing clip.
    _index = step;
    OnNext.Invoke();
    Play();
}

void SequencePlay::Play() {
    if (_index < 0 || static_cast<size_t>(_index) >= clips.size() || !clips[_index]) {
        return;
    }
    Platform::AnimationPlayer* player = ani.get();
    if (!player) {
        return;
    }
    clip = clips[_index];
    Platform::AnimationState* state = player->PlayFromStart(clip);
    aniEvents = state;
    state->events.normalizedEndTime = 1;
    // The state is the clip's for good: drop what an earlier pass of the sequence added.
    state->events.OnEnd.Remove(NextHandler());
    state->events.OnEnd.Remove(EndHandler());
    // With three clips, steps 0 and 1 hook Next, even if their clips loop, and step 2 hooks End.
    if (static_cast<size_t>(_index) + 1 < clips.size()) {
        state->events.OnEnd += NextHandler();
    } else if (!clip->isLooping) {
        state->events.OnEnd += EndHandler();
    }
}

void SequencePlay::Next() {
    setIndex(_index + 1);
}

void SequencePlay::End() {
    // Unhooked before OnEnd is invoked: a listener that restarts a one-clip sequence adds this
    // handler again, and removing it afterwards would lose the new end.
    if (Platform::AnimationState* state = aniEvents.get()) {
        state->events.OnEnd.Remove(EndHandler());
    }
    OnEnd.Invoke();
}

}  // namespace Common::Animation
