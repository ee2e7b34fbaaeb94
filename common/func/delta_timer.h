#pragma once

#include "platform/core/delegate.h"

namespace Common::Func {

// A repeating countdown that its owner advances with Tick. Fires at most once per Tick and
// drops the overshoot: after a firing the next one is a full interval away.
class DeltaTimer {
  public:
    DeltaTimer() = default;
    // Starts a countdown of `interval` seconds; `action`, when given, listens to OnTimer.
    explicit DeltaTimer(float interval, Platform::Function<void()> action = nullptr);

    // Seconds left until the next firing.
    float dt = 0;
    // Fired at each expiry.
    Platform::Delegate<void()> OnTimer;
    // The period in seconds; written through setInterval.
    float _interval = 0;

    float interval() const { return _interval; }
    // Stores the period and restarts the countdown from it.
    void setInterval(float seconds);

    // Brings the next firing `time` seconds closer.
    void Reduce(float time) { dt -= time; }
    // Makes the next Tick fire.
    void ReduceAll() { dt = 0; }
    // Advances by `t` seconds; on expiry restarts the countdown, then fires OnTimer, and
    // returns true.
    bool Tick(float t);
    // Drops every OnTimer listener, for an owner that is going away.
    void Release() { OnTimer.Clear(); }
};

}  // namespace Common::Func
