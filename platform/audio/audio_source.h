#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Platform {

// Plays clips on its world's AudioSystem. Settings (clip, volume, pitch, loop, mute, low-pass)
// apply at once, also to a sound already playing. Sound runs in real time: time scale does not
// slow it. A source makes sound only while it runs (enabled, its entity active): disabling or
// destroying it stops it and frees its OpenAL source. A copy (Instantiate) copies the settings
// and starts silent.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    Ref<AudioClip> clip() const { return settings_.clip; }
    // Stops the source and puts `clip` on it (nothing for none).
    void setClip(Ref<AudioClip> clip);
    // Linear, 0..1; values outside are clamped.
    float volume() const { return settings_.volume; }
    void setVolume(float volume);
    // Playback rate factor (2 plays an octave up, in half the time). Must be above 0: any other
    // value is refused with a warning and the pitch stays.
    float pitch() const { return settings_.pitch; }
    void setPitch(float pitch);
    bool loop() const { return settings_.loop; }
    void setLoop(bool loop);
    // Silences the source without changing its volume; it keeps playing.
    bool mute() const { return settings_.mute; }
    void setMute(bool mute);
    // A low-pass filter on everything the source plays, switched on and off at run time.
    bool lowPassEnabled() const { return settings_.lowPass; }
    void setLowPassEnabled(bool on);
    // Cutoff frequency in Hz, 10..22000 (clamped); 5000 by default.
    float lowPassCutoff() const { return settings_.cutoffHz; }
    void setLowPassCutoff(float hertz);

    // Plays the clip from the start, or from `time` when it was set while stopped. Restarts a
    // playing clip. Refused with a warning when the source is not running or has no clip.
    void Play();
    // Plays `clip` once over whatever the source plays, at volume x `volumeScale` (0..1),
    // without changing `clip`; Stop, Pause and the settings act on it too.
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1);
    // Stops every sound of the source; the next Play starts from the beginning.
    void Stop();
    // Pauses every sound of the source where it is.
    void Pause();
    // Continues paused sounds from where they paused.
    void UnPause();
    // True while the source's own clip plays (not paused, not finished); one-shots excluded.
    bool isPlaying() const;
    // Seconds into the clip. Setting it moves a playing or paused clip; on a stopped source it
    // is where the next Play starts. Clamped to the clip's length.
    float time() const;
    void setTime(float seconds);

    void OnUpdate(float deltaTime) override;
    void OnDisable() override;

  private:
    struct Settings {
        Ref<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool mute = false;
        bool lowPass = false;
        float cutoffHz = 5000;
    };
    struct OneShot {
        std::unique_ptr<Voice> voice;
        float volumeScale;
    };

    // The voice gain for a sound played at `volumeScale` of the volume.
    float Gain(float volumeScale) const;
    void ApplyGain();
    void ApplyLowPass();
    // Refuses, with a warning naming `operation`, when the source does not run.
    bool CanPlay(const char* operation) const;
    std::unique_ptr<Voice> NewVoice(const AudioClip& clip, bool loop, float volumeScale) const;
    // Calls `apply(voice, volumeScale)` on the clip's voice and every one-shot.
    template <class F>
    void ForEachVoice(F&& apply);

    Settings settings_;
    std::unique_ptr<Voice> voice_;
    std::vector<OneShot> oneShots_;
    double startAt_ = 0;
};

}  // namespace Platform
