#pragma once

#include <AL/al.h>

#include "platform/audio/voice.h"
#include "platform/core/ref.h"

namespace Platform {

class AudioClip;
class OpenAlOutput;

// A voice on one OpenAL source of an OpenAlOutput, set up for 2D sound: relative to the
// listener at its position, so no distance attenuation or panning applies.
class AlVoice final : public Voice {
  public:
    // Takes ownership of `source`.
    AlVoice(OpenAlOutput& output, ALuint source);
    ~AlVoice() override;
    AlVoice(const AlVoice&) = delete;
    AlVoice& operator=(const AlVoice&) = delete;

    void SetClip(const AudioClip* clip) override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    void SetLooping(bool loop) override;
    void SetLowPass(bool on, float cutoffHz) override;
    void Play(double startSeconds) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    VoiceState state() const override;
    double position() const override;
    void Seek(double seconds) override;

    // Stops and empties the source when its clip was destroyed, so the buffer can be freed.
    void DetachDestroyedClip();

  private:
    // Sets the playhead in frames; applied at the next play when the source is stopped.
    void SetOffset(double seconds);

    OpenAlOutput& output_;
    ALuint source_;
    ALuint filter_ = 0;
    Ref<const AudioClip> clip_;
};

}  // namespace Platform
