/*
 * Runs the music source's volume and fades, and supplies pooled sources for sound effects. Every
 * fade is a routine whose handle is kept in _musicFadeCR, and a new fade first stops the old one,
 * so two never change the volume together. Whichever way a fade ends, the volume returns to
 * _musicVolume if the source still exists, which leaves the music ready for the next resume.
 */
#include "common/audio/audio_manager.h"

#include "common/audio/sound_effect_asset.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"

namespace Common::Audio {
namespace {

using Platform::AudioSource;

Platform::Ref<AudioManager> gInstance;

}  // namespace

// The pool and the fade handle are left out on purpose: the pool's factory is bound to the other
// manager, and a running fade belongs to it too.
AudioManager::AudioManager(const AudioManager& other)
    : Component(other),
      musicSource(other.musicSource),
      _musicVolume(other._musicVolume),
      _sfxVolume(other._sfxVolume) {}

AudioManager* AudioManager::Instance() {
    return gInstance.get();
}

void AudioManager::OnCreate() {
    gInstance = this;
    sourcePool = ObjectPool::Pool<AudioSource>(
        Platform::Function<AudioSource*()>::Bind(this, &AudioManager::NewSource), 0);
    // A pooled sound whose manager goes away during its wait never lowers its count. Clearing the
    // shared counts here keeps such leftovers from using up an effect's limit.
    SoundEffectAsset::SoundsPlaying.clear();
}

AudioSource* AudioManager::NewSource() {
    Platform::Entity* sound = world().CreateEntity("Sound", &entity());
    return sound->AddComponent<AudioSource>();
}

AudioSource* AudioManager::Music(const char* operation) const {
    AudioSource* music = musicSource.get();
    if (!music) {
        Platform::Log::ErrorF("AudioManager.{}: no musicSource is set on '{}'", operation,
                              entity().name());
    }
    return music;
}

void AudioManager::setMusicVolume(float volume) {
    // NaN fails the first comparison and so becomes 0; 1.5 becomes 1. During a fade-in the new
    // volume applies at once, and the fade then finds its target reached.
    _musicVolume = volume > 0 ? (volume < 1 ? volume : 1) : 0;
    if (AudioSource* music = musicSource.get()) {
        music->setVolume(_musicVolume);
    }
}

void AudioManager::PlayMusic(Platform::Ref<Platform::AudioClip> clip, float fadeDuration) {
    AudioSource* music = Music("PlayMusic");
    if (!music) {
        return;
    }
    music->setClip(clip);
    // Silenced before Play so that the new clip is not heard at the old volume before the fade
    // begins.
    music->setVolume(0);
    music->Play();
    FadeInMusic(fadeDuration);
}

void AudioManager::FadeInMusic(float fadeDuration) {
    StopMusicFade();
    AudioSource* music = Music("FadeInMusic");
    if (!music) {
        return;
    }
    // This must follow StopMusicFade, which may just have put the volume back to _musicVolume.
    music->setVolume(0);
    if (!music->isPlaying()) {
        music->UnPause();
    }
    _musicFadeCR = Platform::StartRoutine(*this, FadeIn(fadeDuration));
}

void AudioManager::FadeOutMusic(float fadeDuration) {
    StopMusicFade();
    if (Music("FadeOutMusic")) {
        _musicFadeCR = Platform::StartRoutine(*this, FadeOut(fadeDuration));
    }
}

void AudioManager::StopMusicFade() {
    if (!_musicFadeCR) {
        return;
    }
    // A stopped routine does not reach its own closing lines, so the volume is restored here;
    // otherwise it would stay at its mid-fade level. Music whose fade-out is stopped keeps
    // playing.
    _musicFadeCR->Stop();
    _musicFadeCR.reset();
    if (AudioSource* music = musicSource.get()) {
        music->setVolume(_musicVolume);
    }
}

void AudioManager::SetLowPassFilter(bool isOn) {
    if (AudioSource* music = Music("SetLowPassFilter")) {
        music->setLowPassEnabled(isOn);
    }
}

void AudioManager::Pause() {
    if (AudioSource* music = Music("Pause"); music && music->isPlaying()) {
        music->Pause();
    }
}

void AudioManager::Resume() {
    if (AudioSource* music = Music("Resume"); music && !music->isPlaying()) {
        music->UnPause();
    }
}

float AudioManager::FadeStep(float fadeDuration) const {
    // At volume 0.8, a 2 s fade and a 0.02 s frame, the step is 0.008, which takes 100 frames. The
    // duration must be above 0, which both fade loops check first.
    return _musicVolume * world().time().unscaledDeltaTime() / fadeDuration;
}

// A fade of 0 s or less would divide by zero, and a fade-out at MusicVolume 0 would never lower
// the volume: both end at once instead.
Platform::Routine AudioManager::FadeIn(float fadeDuration) {
    // The source is tested again on each pass because it can be destroyed while the routine waits
    // for the next frame.
    while (fadeDuration > 0 && musicSource && musicSource->volume() < _musicVolume) {
        musicSource->setVolume(musicSource->volume() + FadeStep(fadeDuration));
        co_await Platform::NextFrame();
    }
    // The last step can overshoot, and a fade without duration skips the loop; both end exactly at
    // the target here.
    if (AudioSource* music = musicSource.get()) {
        music->setVolume(_musicVolume);
    }
}

Platform::Routine AudioManager::FadeOut(float fadeDuration) {
    while (fadeDuration > 0 && _musicVolume > 0 && musicSource && musicSource->volume() > 0) {
        musicSource->setVolume(musicSource->volume() - FadeStep(fadeDuration));
        co_await Platform::NextFrame();
    }
    if (AudioSource* music = musicSource.get()) {
        // Paused before the volume is restored, or the music would be heard at full volume again
        // for a moment.
        music->Pause();
        music->setVolume(_musicVolume);
    }
}

}  // namespace Common::Audio
