/*
 * Advances an environment by one frame: the bridge first, then queued jobs, timers, the jobs those
 * timers queued, and last the rejections still without a handler.
 */
#include <js/CallAndConstruct.h>

#include "platform/js/env_core.h"

namespace Platform::Js {

void EnvCore::Tick(double deltaSeconds) {
    CallScope scope(*this);
    // Zero or negative deltas leave the clock unchanged; 0.016 adds 16 ms.
    if (deltaSeconds > 0) {
        nowMs_ += deltaSeconds * 1000.0;
    }
    if (bridge_) {
        bridge_->OnTick();
    }
    js::RunJobs(cx_);
    if (timerRunner_ && !disposed_) {
        JS::RootedValue runner(cx_, JS::ObjectValue(*timerRunner_));
        JS::RootedValueArray<1> args(cx_);
        args[0].setNumber(nowMs_);
        JS::RootedValue ignored(cx_);
        if (!JS_CallFunctionValue(cx_, nullptr, runner, args, &ignored)) {
            ReportPending("script timers failed");
        }
    }
    // Timer callbacks may have disposed the environment.
    if (!disposed_) {
        js::RunJobs(cx_);
        ReportUnhandledRejections();
    }
}

}  // namespace Platform::Js
