/*
 * Takes a state's name and length from its clip; a state without a clip keeps its default name and
 * has length 0.
 */
#include "platform/anim/animation_state.h"

namespace Platform {

AnimationState::AnimationState(std::shared_ptr<AnimationClip> clip) : clip_(std::move(clip)) {
    if (clip_) {
        setName(clip_->name());
    }
}

float AnimationState::length() const {
    return clip_ ? clip_->length : 0.0f;
}

float AnimationState::normalizedTime() const {
    float seconds = length();
    return seconds > 0 ? time / seconds : 0.0f;
}

}  // namespace Platform
