/*
 * Simulates playback from a clock instead of an audio device. Now() derives the current state and
 * position from the stored playhead without changing it, and Settle() writes that result back.
 * Calls that depend on the current playhead settle first, then change it.
 */
#include "platform/audio/silent_voice.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/time.h"

namespace Platform {

SilentVoice::Playhead SilentVoice::Now() const {
    if (state_ == VoiceState::Stopped || !clip_) {
        return {VoiceState::Stopped, 0};
    }
    if (state_ == VoiceState::Paused) {
        return {VoiceState::Paused, position_};
    }
    // From position 1 s, 2 s of clock time at pitch 1.5 gives 4 s; a 3 s clip then reads 1 s when
    // looping, and stopped otherwise.
    double played = position_ + (clock_.unscaledTime() - since_) * pitch_;
    if (played < length_) {
        return {VoiceState::Playing, played};
    }
    if (loop_ && length_ > 0) {
        return {VoiceState::Playing, std::fmod(played, length_)};
    }
    return {VoiceState::Stopped, 0};
}

void SilentVoice::Settle() {
    Playhead now = Now();
    state_ = now.state;
    position_ = now.position;
    since_ = clock_.unscaledTime();
}

double SilentVoice::ClampToClip(double seconds) const {
    return seconds > 0 ? (seconds < length_ ? seconds : length_) : 0;
}

void SilentVoice::SetClip(const AudioClip* clip) {
    Stop();
    clip_ = clip;
    length_ = clip ? static_cast<double>(clip->frameCount()) / clip->sampleRate() : 0;
}

void SilentVoice::SetPitch(float pitch) {
    // Time already played must be counted at the old pitch before the new one applies.
    Settle();
    pitch_ = pitch;
}

void SilentVoice::SetLooping(bool loop) {
    Settle();
    loop_ = loop;
}

void SilentVoice::Play(double startSeconds) {
    state_ = VoiceState::Playing;
    position_ = ClampToClip(startSeconds);
    since_ = clock_.unscaledTime();
}

void SilentVoice::Pause() {
    Settle();
    if (state_ == VoiceState::Playing) {
        state_ = VoiceState::Paused;
    }
}

void SilentVoice::Resume() {
    // Settling also moves since_ to now, so the paused time is not counted as played.
    Settle();
    if (state_ == VoiceState::Paused) {
        state_ = VoiceState::Playing;
    }
}

void SilentVoice::Stop() {
    state_ = VoiceState::Stopped;
    position_ = 0;
}

void SilentVoice::Seek(double seconds) {
    Settle();
    if (state_ != VoiceState::Stopped) {
        position_ = ClampToClip(seconds);
    }
}

}  // namespace Platform
