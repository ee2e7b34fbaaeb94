#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"

namespace Common::Func {

// Calls `excuteFunc` every `interval` seconds of fixed steps; with `dt` 0 the first call
// comes at the first step.
class IntervalExcute : public Platform::Component {
  public:
    // Set by scripts; cleared when the component is destroyed.
    Platform::Function<void()> excuteFunc;
    // Seconds between calls.
    float interval = 0;
    // Seconds left until the next call.
    float dt = 0;

    // While a callback is set: counts the step down; at 0 or below restarts from `interval`
    // (no carry-over) and calls back.
    void OnFixedUpdate(float fixedDeltaTime) override;
    void OnDestroy() override;
};

}  // namespace Common::Func
