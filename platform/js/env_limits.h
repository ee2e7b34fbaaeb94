#pragma once

#include <cstdint>

namespace Platform::Js {

// Limits of the script environments created from then on (Env::SetLimits).
struct EnvLimits {
    // Seconds one call from the game into scripts (evaluating the bundle, a frame's tick, a
    // callback) may run before the watchdog ends it with an uncatchable error; 0 or less
    // turns the watchdog off. It is off anyway while a debugger traces the process.
    double scriptCallBudgetSeconds = 5.0;
    // Bytes the script heap may grow to; past it allocations fail with "out of memory".
    uint32_t heapBytes = 32u * 1024 * 1024;
};

}  // namespace Platform::Js
