#pragma once

#include "platform/core/component.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/task.h"

namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// The handle of a wait that runs as a routine on a host component.
struct CoroutineTask {
    // The running routine; co.Stop() ends the wait early, and `task` then never completes.
    Platform::RoutineHandle co;
    // Completes with true when the wait ends. Never completes when the host stops running
    // (disabled, deactivated or destroyed) first, or was not running: the code awaiting it is
    // then destroyed, never resumed.
    Platform::Task<bool> task;
};

// Waits `time` seconds of game time on `host`; stands still while the time scale is 0.
// Completes in the first step 5 by which the time has passed. A missing host is logged.
QUORVEL_EXTENSION CoroutineTask Delay(Platform::Component* host, float time);
// Waits until the end of the current frame on `host` (step 8); called during the end of the
// frame or between ticks, until the end of the next frame. A missing host is logged.
QUORVEL_EXTENSION CoroutineTask DelayFrame(Platform::Component* host);
// Waits `time` seconds of real time, taken in whole milliseconds; time scale and the host do
// not affect it, and it completes (in step 5) unless its world ends first. Yields true when the
// host still exists then, false when it was destroyed or was missing. A negative time throws
// std::invalid_argument. Needs a world: the host's, else the current one.
QUORVEL_EXTENSION Platform::Task<bool> UnScaledDelay(Platform::Component* host, float time);

}  // namespace Common::Utils
