/*
 * Keeps one state per clip and advances the one that is playing. Play finds or makes the clip's
 * state and rewinds the others that were playing, and OnUpdate moves on the state that current()
 * returns. States stay in the list after they stop, so a clip played again finds its earlier speed
 * and end callback.
 */
#include "platform/anim/animation_player.h"

#include <cmath>

#include "platform/core/ref.h"

namespace Platform {

AnimationState* AnimationPlayer::GetState(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) {
        return nullptr;
    }
    for (const auto& state : states_) {
        if (state->clip() == clip) {
            return state.get();
        }
    }
    // Each state has its own allocation, so pointers handed out earlier stay valid when the vector
    // grows.
    states_.push_back(std::make_unique<AnimationState>(clip));
    return states_.back().get();
}

AnimationState* AnimationPlayer::Play(const std::shared_ptr<AnimationClip>& clip) {
    AnimationState* state = GetState(clip);
    if (!state) {
        return nullptr;
    }
    for (const auto& other : states_) {
        if (other.get() != state && other->isPlaying) {
            other->isPlaying = false;
            other->time = 0;
        }
    }
    state->isPlaying = true;
    return state;
}

AnimationState* AnimationPlayer::PlayFromStart(const std::shared_ptr<AnimationClip>& clip) {
    AnimationState* state = Play(clip);
    if (state) {
        state->time = 0;
    }
    return state;
}

AnimationState* AnimationPlayer::TryPlay(std::string_view name) {
    for (const auto& clip : clips) {
        if (clip && clip->name() == name) {
            return Play(clip);
        }
    }
    return nullptr;
}

void AnimationPlayer::Stop() {
    for (const auto& state : states_) {
        state->isPlaying = false;
        state->time = 0;
    }
}

AnimationState* AnimationPlayer::current() const {
    for (const auto& state : states_) {
        if (state->isPlaying) {
            return state.get();
        }
    }
    return nullptr;
}

void AnimationPlayer::OnUpdate(float deltaTime) {
    AnimationState* state = current();
    if (!state) {
        return;
    }
    Ref<AnimationState> alive(state);
    float length = state->length();
    float step = deltaTime * speed * state->speed;
    // Written as a negation so that NaN is refused too; a zero or negative speed holds the clip
    // still.
    if (!(step > 0) || !std::isfinite(step)) {
        return;
    }
    float from = state->time;
    float to = from + step;
    std::shared_ptr<AnimationClip> clip = state->clip();
    for (const AnimationEvent& event : clip->events) {
        // The start is left out and the end included: with steps 0.4 to 0.5 and 0.5 to 0.6, an
        // event at 0.5 fires only in the first.
        if (event.time > from && event.time <= to) {
            onEvent.Invoke(event.functionName);
        }
    }
    if (!alive) {
        return;
    }
    float endFraction =
        std::isnan(state->events.normalizedEndTime) ? 1.0f : state->events.normalizedEndTime;
    float endTime = endFraction * length;
    // An end fraction of 0.5 on a 2 second clip gives 1 second, so a step from 0.9 to 1.1 passes
    // it.
    bool passesEnd = from < endTime && to >= endTime;
    if (clip->isLooping && length > 0) {
        state->time = std::fmod(to, length);
    } else if (to >= length) {
        state->time = length;
        state->isPlaying = false;
    } else {
        state->time = to;
    }
    // Runs after the time and the playing flag are stored, so a callback that starts or stops a
    // clip is not overwritten.
    if (passesEnd) {
        state->events.OnEnd.Invoke();
    }
}

}  // namespace Platform
