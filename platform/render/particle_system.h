#pragma once

#include "platform/core/component.h"

namespace Platform {

// A particle effect as data: whether it plays and how often it was started.
class ParticleSystem : public Component {
  public:
    bool isPlaying() const { return playing_; }
    // Times Play started it since it was created.
    int playCount() const { return playCount_; }
    // Starts (or restarts) the effect.
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }

  private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace Platform
