#pragma once

#include <optional>

#include "common/object_pool/pool.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/routine.h"

namespace Common::Audio {

// Owns the music source (fades, pause, low-pass filter) and a pool of sound-effect sources, and
// holds the music and effects volumes. Fades step once per frame in real time, as routines on
// the manager: pause and time scale do not slow them, and they end with the manager. Volumes are
// linear. Main thread only.
class AudioManager : public Platform::Component {
  public:
    AudioManager() = default;
    // Copies the settings; the copy makes its own source pool when created.
    AudioManager(const AudioManager& other);

    // The manager created last; nullptr when there is none or it was destroyed.
    QUORVEL_PROPERTY static AudioManager* Instance();

    // Idle effect sources, each on a child "Sound" of the manager; made when the manager is
    // created, without a limit. Sources stay enabled and children of the manager between uses.
    ObjectPool::Pool<Platform::AudioSource> sourcePool;
    // Plays the music; set in the settings. Its low-pass filter is the source's own.
    Platform::Ref<Platform::AudioSource> musicSource;
    // Starting volumes, set in the settings; read and written through MusicVolume and SFXVolume.
    float _musicVolume = 1;
    float _sfxVolume = 1;

    float MusicVolume() const { return _musicVolume; }
    // Stores `volume` (clamped to 0..1, the range of a source; NaN counts as 0) and applies it
    // to the music source at once.
    void setMusicVolume(float volume);
    float SFXVolume() const { return _sfxVolume; }
    // Stores `volume`; it scales the volume of every effect played afterwards.
    void setSFXVolume(float volume) { _sfxVolume = volume; }

    // Puts `clip` on the music source at volume 0, starts it and fades it in over
    // `fadeDuration` seconds (FadeInMusic).
    void PlayMusic(Platform::Ref<Platform::AudioClip> clip, float fadeDuration);
    // Stops a running fade, sets the music's volume to 0, resumes the music if it was paused and
    // raises the volume to MusicVolume over `fadeDuration` seconds of real time (at once for 0
    // or less).
    void FadeInMusic(float fadeDuration);
    // Stops a running fade and lowers the music's volume to 0 over `fadeDuration` seconds of
    // real time (at once for 0 or less), then pauses the music and sets its volume back to
    // MusicVolume, ready for the next resume.
    void FadeOutMusic(float fadeDuration);
    // When a fade is running: stops it and sets the music's volume to MusicVolume.
    void StopMusicFade();
    // Switches the music's low-pass filter on or off.
    void SetLowPassFilter(bool isOn);
    // Pauses the music when it is playing.
    void Pause();
    // Resumes the music when it is not playing.
    void Resume();

    // Publishes the manager as Instance, makes `sourcePool` and empties
    // SoundEffectAsset::SoundsPlaying.
    void OnCreate() override;

  private:
    Platform::AudioSource* NewSource();
    // The music source; nullptr, with an error naming `operation`, when none is set.
    Platform::AudioSource* Music(const char* operation) const;
    // The volume change over this frame's real time for a fade of `fadeDuration` seconds.
    float FadeStep(float fadeDuration) const;
    Platform::Routine FadeIn(float fadeDuration);
    Platform::Routine FadeOut(float fadeDuration);

    std::optional<Platform::RoutineHandle> _musicFadeCR;
};

}  // namespace Common::Audio
