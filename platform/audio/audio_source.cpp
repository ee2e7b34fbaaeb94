/*
 * Plays the source's own clip on one voice that is kept and reused, and each one-shot on a voice
 * of its own. Setters store the value first and then push it to the voices that exist, while
 * NewVoice gives the stored values to voices made later, so the order of setting and playing does
 * not matter. The position for the next Play waits in startAt_ until a voice can take it. Finished
 * one-shots are dropped in OnUpdate, and OnDisable frees every voice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Clamps to lowest..highest; NaN becomes lowest.
float Clamp(float value, float lowest, float highest) {
    // NaN > lowest is false, which is what sends NaN to the lower bound.
    return value > lowest ? (value < highest ? value : highest) : lowest;
}

}  // namespace

// Voices and startAt_ keep their defaults, so the copy has no sound and no start position until it
// is played or set itself.
AudioSource::AudioSource(const AudioSource& other) : Component(other), settings_(other.settings_) {}

template <class F>
void AudioSource::ForEachVoice(F&& apply) {
    if (voice_) {
        // The volume scale belongs to one-shots; the source's own clip plays at the full volume
        // setting.
        apply(*voice_, 1.0f);
    }
    for (OneShot& shot : oneShots_) {
        apply(*shot.voice, shot.volumeScale);
    }
}

void AudioSource::setClip(Ref<AudioClip> clip) {
    settings_.clip = clip;
    // The old start position referred to the previous clip and could lie beyond the end of the new
    // one.
    startAt_ = 0;
    if (voice_) {
        voice_->SetClip(clip.get());
    }
}

float AudioSource::Gain(float volumeScale) const {
    // Volume 0.5 with a one-shot scale of 0.5 gives 0.25. Muting gives 0 but leaves the stored
    // volume alone, so unmuting can compute the old gain again.
    return settings_.mute ? 0 : settings_.volume * volumeScale;
}

void AudioSource::ApplyGain() {
    ForEachVoice([&](Voice& voice, float scale) { voice.SetGain(Gain(scale)); });
}

void AudioSource::setVolume(float volume) {
    settings_.volume = Clamp(volume, 0, 1);
    ApplyGain();
}

void AudioSource::setMute(bool mute) {
    settings_.mute = mute;
    ApplyGain();
}

void AudioSource::setPitch(float pitch) {
    // Written as a negation so that NaN is refused too; infinity is above 0 and needs the second
    // test.
    if (!(pitch > 0) || !std::isfinite(pitch)) {
        Log::WarningF(
            "AudioSource on '{}': pitch {} refused, it must be a number above 0; it stays {}",
            entity().name(), pitch, settings_.pitch);
        return;
    }
    settings_.pitch = pitch;
    ForEachVoice([&](Voice& voice, float) { voice.SetPitch(pitch); });
}

void AudioSource::setLoop(bool loop) {
    settings_.loop = loop;
    // One-shots are left out: a looping one would not reach Stopped by itself, and OnUpdate would
    // keep it.
    if (voice_) {
        voice_->SetLooping(loop);
    }
}

void AudioSource::setLowPassEnabled(bool on) {
    settings_.lowPass = on;
    ApplyLowPass();
}

void AudioSource::setLowPassCutoff(float hertz) {
    settings_.cutoffHz = Clamp(hertz, 10, 22000);
    ApplyLowPass();
}

void AudioSource::ApplyLowPass() {
    ForEachVoice(
        [&](Voice& voice, float) { voice.SetLowPass(settings_.lowPass, settings_.cutoffHz); });
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) {
        return true;
    }
    Log::WarningF("AudioSource on '{}': {} refused, the source is disabled or its object inactive",
                  entity().name(), operation);
    return false;
}

std::unique_ptr<Voice> AudioSource::NewVoice(const AudioClip& clip, bool loop,
                                             float volumeScale) const {
    std::unique_ptr<Voice> voice = world().GetSystem<AudioSystem>().CreateVoice();
    voice->SetClip(&clip);
    voice->SetGain(Gain(volumeScale));
    voice->SetPitch(settings_.pitch);
    voice->SetLooping(loop);
    voice->SetLowPass(settings_.lowPass, settings_.cutoffHz);
    return voice;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    AudioClip* clip = settings_.clip.get();
    if (!clip) {
        Log::WarningF("AudioSource on '{}': Play without a clip", entity().name());
        return;
    }
    // An existing voice needs no setup here, since the setters have kept its clip and settings up
    // to date.
    if (!voice_) {
        voice_ = NewVoice(*clip, settings_.loop, 1);
    }
    voice_->Play(startAt_);
    // The start position serves one Play only; the next one starts at 0 unless setTime is called
    // again.
    startAt_ = 0;
}

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    if (!clip) {
        Log::WarningF("AudioSource on '{}': PlayOneShot without a clip", entity().name());
        return;
    }
    float scale = Clamp(volumeScale, 0, 1);
    // The scale is stored beside the voice because ApplyGain needs it to recompute the gain when
    // volume or mute changes.
    OneShot shot{NewVoice(*clip, false, scale), scale};
    shot.voice->Play(0);
    oneShots_.push_back(std::move(shot));
}

void AudioSource::Stop() {
    if (voice_) {
        voice_->Stop();
    }
    // One-shots are freed at once, while the clip's voice is only stopped and stays for the next
    // Play.
    oneShots_.clear();
    startAt_ = 0;
}

void AudioSource::Pause() {
    ForEachVoice([](Voice& voice, float) { voice.Pause(); });
}

void AudioSource::UnPause() {
    ForEachVoice([](Voice& voice, float) { voice.Resume(); });
}

bool AudioSource::isPlaying() const {
    return voice_ && voice_->state() == VoiceState::Playing;
}

float AudioSource::time() const {
    if (voice_ && voice_->state() != VoiceState::Stopped) {
        return static_cast<float>(voice_->position());
    }
    return static_cast<float>(startAt_);
}

void AudioSource::setTime(float seconds) {
    const AudioClip* clip = settings_.clip.get();
    // Without a clip the range is 0..0, so the result is 0. On a 10-second clip, 12 becomes 10 and
    // -3 becomes 0.
    double at = Clamp(seconds, 0, clip ? clip->length() : 0);
    if (voice_ && voice_->state() != VoiceState::Stopped) {
        voice_->Seek(at);
    } else {
        startAt_ = at;
    }
}

void AudioSource::OnUpdate(float) {
    // A paused one-shot is not Stopped, so it survives here and UnPause can continue it.
    std::erase_if(oneShots_,
                  [](const OneShot& shot) { return shot.voice->state() == VoiceState::Stopped; });
}

void AudioSource::OnDisable() {
    // Nothing is remembered about what was playing: after enabling again the source is silent
    // until Play makes a new voice.
    voice_.reset();
    oneShots_.clear();
    startAt_ = 0;
}

}  // namespace Platform
