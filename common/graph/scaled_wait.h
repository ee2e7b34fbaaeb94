#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "common/utils/waits.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/routine.h"

namespace Common::GraphFunc {

// Waits whose speed follows this component's `scale`, so a group of graph waits can be sped
// up, slowed down or frozen together. Every frame each running wait loses the frame's game
// time x `scale`; at a scale of 0 or less they all stand still. A wait lasts at least one
// frame. Its routines run on this component and stop with it.
class ScaledWait : public Platform::Component {
  public:
    float scale = 1;
    // Seconds left per running wait, by the wait's identifier (identifiers grow, so the
    // order is the order the waits started).
    std::map<uint64_t, float> times;
    // Working copy of the keys for the countdown.
    std::vector<uint64_t> keys;

    // A routine that waits `time` scaled seconds; run it on a host (StartRoutine, or a
    // graph's WaitCoroutine).
    Platform::Routine ScaleWait(float time);
    // The same, setting `done` to true when the wait ends.
    QUORVEL_HIDDEN Platform::Routine ScaleWait(float time, Platform::CompletionSource<bool> done);
    // Starts the wait on this component: the routine, and the task that turns true at its end
    // (it never completes when this component stops running first).
    Utils::CoroutineTask ScaleWaitAsync(float time);

    // The countdown, last wait to first.
    void OnUpdate(float deltaTime) override;

  private:
    // The wait of `time` seconds as a routine that may run on another host: once `owner` is
    // destroyed the wait can never end, and the routine stops without completing.
    static Platform::Routine Countdown(Platform::Ref<ScaledWait> owner, float time,
                                       std::optional<Platform::CompletionSource<bool>> done);

    uint64_t nextKey_ = 1;
};

}  // namespace Common::GraphFunc
