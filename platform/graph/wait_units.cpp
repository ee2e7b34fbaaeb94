/*
 * Suspends a flow for a span of time or frames and resumes it from control output 0. Each Enter
 * hands a wait to the flow and returns Step::Wait. WaitFramesUnit supplies its routine through
 * WaitUnit's Wait, while WaitSecondsUnit has its own Enter because one of its two modes waits in
 * real time without a routine.
 */
#include "platform/graph/wait_units.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/checked.h"
#include "platform/graph/flow.h"

namespace Platform::Graph {

namespace {

Routine WaitGameSeconds(double seconds) {
    co_await GameSeconds(seconds);
}

// With a count of 0 or less the loop body is skipped and the routine ends without awaiting a
// frame.
Routine WaitFrameCount(int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
}

}  // namespace

void WaitUnit::Define(const UnitSettings& settings) {
    (void)settings;
    AddControlInput("enter");
    AddControlOutput("exit");
}

Step WaitUnit::Enter(Flow& flow, int input) {
    (void)input;
    flow.AwaitRoutine(*this, kExit, Wait(flow));
    return Step::Wait();
}

void WaitSecondsUnit::Define(const UnitSettings& settings) {
    unscaled_ = settings.Bool("unscaled", false);
    AddControlInput("enter");
    AddControlOutput("exit");
    AddValueInput("seconds", PortType::Of(PortType::Kind::Float));
}

Step WaitSecondsUnit::Enter(Flow& flow, int input) {
    (void)input;
    double seconds = flow.Pull(*this, 0).ToNumber();
    // NaN < 0 is false, so the isfinite test is what rejects NaN.
    if (!std::isfinite(seconds) || seconds < 0) {
        throw std::invalid_argument("'seconds' must be a finite number of 0 or more");
    }
    if (unscaled_) {
        flow.AwaitRealSeconds(*this, 0, seconds);
    } else {
        flow.AwaitRoutine(*this, 0, WaitGameSeconds(seconds));
    }
    return Step::Wait();
}

void WaitFramesUnit::Define(const UnitSettings& settings) {
    WaitUnit::Define(settings);
    AddValueInput("frames", PortType::Of(PortType::Kind::Int));
}

Routine WaitFramesUnit::Wait(Flow& flow) {
    // This method is no coroutine itself: the input is pulled while Enter runs, and the routine
    // receives a plain int.
    return WaitFrameCount(TruncateToInt(static_cast<double>(flow.Pull(*this, 0).ToInt())));
}

}  // namespace Platform::Graph
