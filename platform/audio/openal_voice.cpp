/*
 * Drives one OpenAL source as a voice. SetClip fetches the clip's shared buffer from the output
 * and attaches it; the playback calls then act on the source, and state() reads the result back
 * from OpenAL, so nothing here tracks progress. Since each output has its own context, calls make
 * that context current before touching the source. While clip_ is null, Play and SetOffset do
 * nothing and state() reports Stopped.
 */
#include "platform/audio/openal_voice.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/openal_output.h"

namespace Platform {
namespace {

// EFX's low-pass is a high shelf at a fixed 5 kHz whose depth is AL_LOWPASS_GAINHF. A cutoff
// in Hz maps to the gain that a first-order low-pass at that cutoff has at 5 kHz.
float GainHfForCutoff(float cutoffHz) {
    constexpr float kReferenceHz = 5000.0f;
    // The floor of 1 Hz avoids division by zero. A 5000 Hz cutoff gives ratio 1 and gain 0.707;
    // 1000 Hz gives ratio 5 and gain about 0.196.
    float ratio = kReferenceHz / (cutoffHz > 1.0f ? cutoffHz : 1.0f);
    return 1.0f / std::sqrt(1.0f + ratio * ratio);
}

}  // namespace

AlVoice::AlVoice(OpenAlOutput& output, ALuint source) : output_(output), source_(source) {
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
    output_.Register(*this);
}

AlVoice::~AlVoice() {
    output_.Unregister(*this);
    output_.MakeCurrent();
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    if (filter_) {
        output_.efx().destroy(1, &filter_);
    }
}

void AlVoice::SetClip(const AudioClip* clip) {
    output_.MakeCurrent();
    // OpenAL refuses to change the buffer of a playing or paused source, so the stop comes first.
    alSourceStop(source_);
    ALuint buffer = clip ? output_.BufferFor(*clip) : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
    // A clip whose buffer could not be made is dropped, so the voice behaves as if it had none.
    clip_ = buffer ? clip : nullptr;
}

void AlVoice::SetGain(float gain) {
    output_.MakeCurrent();
    alSourcef(source_, AL_GAIN, gain);
}

void AlVoice::SetPitch(float pitch) {
    output_.MakeCurrent();
    alSourcef(source_, AL_PITCH, pitch);
}

void AlVoice::SetLooping(bool loop) {
    output_.MakeCurrent();
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AlVoice::SetLowPass(bool on, float cutoffHz) {
    const EfxFilters& efx = output_.efx();
    if (!efx.gen) {
        return;
    }
    output_.MakeCurrent();
    // The filter is created at the first switch-on and reused; filter_ stays 0 until then.
    if (on && !filter_) {
        efx.gen(1, &filter_);
        efx.seti(filter_, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        efx.setf(filter_, AL_LOWPASS_GAIN, 1.0f);
    }
    if (on) {
        // A source copies its filter's parameters when attached: attach again after a change.
        efx.setf(filter_, AL_LOWPASS_GAINHF, GainHfForCutoff(cutoffHz));
    }
    alSourcei(source_, AL_DIRECT_FILTER, on ? static_cast<ALint>(filter_) : AL_FILTER_NULL);
}

void AlVoice::SetOffset(double seconds) {
    if (!clip_ || clip_->frameCount() == 0) {
        return;
    }
    double frames = std::floor(seconds * clip_->sampleRate());
    // Offsets must lie inside the buffer, so the last frame is the limit: with 500 frames at 1000
    // Hz, 0.25 s gives 250 and 2 s gives 499.
    double last = static_cast<double>(clip_->frameCount() - 1);
    alSourcei(source_, AL_SAMPLE_OFFSET,
              static_cast<ALint>(frames < 0 ? 0 : (frames > last ? last : frames)));
}

void AlVoice::Play(double startSeconds) {
    if (!clip_) {
        return;
    }
    output_.MakeCurrent();
    // Playing a paused source would resume it; stopping first makes it start at the beginning or
    // at the offset set below.
    alSourceStop(source_);
    if (startSeconds > 0) {
        SetOffset(startSeconds);
    }
    alSourcePlay(source_);
}

void AlVoice::Pause() {
    output_.MakeCurrent();
    if (state() == VoiceState::Playing) {
        alSourcePause(source_);
    }
}

void AlVoice::Resume() {
    output_.MakeCurrent();
    // Playing a source that is already playing would restart it, hence the check.
    if (state() == VoiceState::Paused) {
        alSourcePlay(source_);
    }
}

void AlVoice::Stop() {
    output_.MakeCurrent();
    alSourceStop(source_);
}

VoiceState AlVoice::state() const {
    if (!clip_) {
        return VoiceState::Stopped;
    }
    output_.MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING  ? VoiceState::Playing
           : state == AL_PAUSED ? VoiceState::Paused
                                : VoiceState::Stopped;
}

double AlVoice::position() const {
    // Getting past this check also means clip_ is set and the context is current.
    if (state() == VoiceState::Stopped) {
        return 0;
    }
    ALint frames = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &frames);
    return static_cast<double>(frames) / clip_->sampleRate();
}

void AlVoice::Seek(double seconds) {
    if (state() != VoiceState::Stopped) {
        SetOffset(seconds);
    }
}

void AlVoice::DetachDestroyedClip() {
    if (clip_.wasAssigned() && !clip_) {
        SetClip(nullptr);
    }
}

}  // namespace Platform
