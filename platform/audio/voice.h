#pragma once

namespace Platform {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

// One playing sound on an audio output: what an AudioSource drives. Engine-internal; made by
// AudioSystem::CreateVoice. A voice whose clip is destroyed reads as stopped.
class Voice {
  public:
    virtual ~Voice() = default;

    // Stops and puts `clip` (nullptr for none) in place; settings are kept.
    virtual void SetClip(const AudioClip* clip) = 0;
    // Linear gain, 0..1.
    virtual void SetGain(float gain) = 0;
    // Playback rate factor, above 0.
    virtual void SetPitch(float pitch) = 0;
    virtual void SetLooping(bool loop) = 0;
    // A low-pass filter with its cutoff in Hz, or none.
    virtual void SetLowPass(bool on, float cutoffHz) = 0;

    // Starts the clip from `startSeconds`, from any state.
    virtual void Play(double startSeconds) = 0;
    // Playing -> Paused; otherwise nothing.
    virtual void Pause() = 0;
    // Paused -> Playing, from where it paused; otherwise nothing.
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual VoiceState state() const = 0;
    // Seconds into the clip while playing or paused; 0 when stopped.
    virtual double position() const = 0;
    // Moves a playing or paused voice to `seconds` into the clip.
    virtual void Seek(double seconds) = 0;
};

}  // namespace Platform
