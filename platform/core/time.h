#pragma once

#include <cstdint>

namespace Platform {

// The frame clock of one World. Scaled values follow `timeScale`; real ("unscaled") values
// follow the real time fed to World::Tick. Seconds throughout.
class Time {
  public:
    // Game-time length of this frame; inside a fixed step, the fixed step length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0 ? seconds : 0.02f; }

    // Never below 0. At 0 game time and fixed steps stand still.
    float timeScale() const { return timeScale_; }
    // Throws std::invalid_argument for a negative, NaN or infinite scale (the scale stays).
    void setTimeScale(float scale);

    // The most game time one frame feeds to the fixed steps, in seconds (default 1/3 s): a
    // long frame (a stall, a large time scale) runs at most this many seconds of fixed steps
    // and drops the rest, so catching up never takes longer and longer frames.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    // Throws std::invalid_argument unless `seconds` is finite and above 0.
    void setMaximumDeltaTime(float seconds);

    // Game time since the world started, scaled.
    double time() const { return time_; }
    // Real time since the world started.
    double realtimeSinceStartup() const { return unscaledTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Frames per second the runner aims at; -1 for as fast as possible.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    friend class World;

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = -1;
};

}  // namespace Platform
