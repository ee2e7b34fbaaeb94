#pragma once

#include "platform/audio/voice.h"
#include "platform/core/ref.h"

namespace Platform {

class AudioClip;
class Time;

// A voice without an output: it keeps the state a playing sound would have, and its playhead
// follows the world's real time (time scale ignored, as sound is), so code that waits for a
// clip to finish sees it finish.
class SilentVoice final : public Voice {
  public:
    explicit SilentVoice(const Time& clock) : clock_(clock) {}

    void SetClip(const AudioClip* clip) override;
    void SetGain(float) override {}
    void SetPitch(float pitch) override;
    void SetLooping(bool loop) override;
    void SetLowPass(bool, float) override {}
    void Play(double startSeconds) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    VoiceState state() const override { return Now().state; }
    double position() const override { return Now().position; }
    void Seek(double seconds) override;

  private:
    struct Playhead {
        VoiceState state;
        double position;
    };
    // The state and position at the clock's current real time.
    Playhead Now() const;
    // Folds the time played since the last change into the stored playhead.
    void Settle();
    double ClampToClip(double seconds) const;

    const Time& clock_;
    Ref<const AudioClip> clip_;
    double length_ = 0;
    float pitch_ = 1;
    bool loop_ = false;
    VoiceState state_ = VoiceState::Stopped;
    double position_ = 0;  // the playhead at `since_`
    double since_ = 0;     // real time of the last change, in seconds
};

}  // namespace Platform
