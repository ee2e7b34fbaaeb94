/*
 * Lowers the world's time scale for a span of real time, then restores it, and holds it at 0 for
 * pauses. Starting an effect merges its values into the static state or replaces them; a single
 * routine on the live instance then counts realTimeDelay down and puts originalTimeScale back.
 * While that routine runs, further starts only change the shared values. Stopping the effect or
 * destroying its host raises effectGeneration_, which tells a suspended routine to quit without
 * touching the scale.
 */
#include "gameplay/stage/time_scale_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"

namespace GamePlay::Func {

bool TimeScaleController::paused = false;
int TimeScaleController::framesToSkip = 0;
float TimeScaleController::timeScaleIncrement = 0;
float TimeScaleController::realTimeDelay = 0;
float TimeScaleController::baseRealTimeDelay = 0;
bool TimeScaleController::delayInProgress = false;
float TimeScaleController::originalTimeScale = 1;
float TimeScaleController::originalFixedDeltaTime = 0.01f;
bool TimeScaleController::easeOut = false;
float TimeScaleController::timeScaleAtPause = 1;
Platform::Ref<TimeScaleController> TimeScaleController::instance;
int TimeScaleController::_PauseRefCount = 0;
uint64_t TimeScaleController::effectGeneration_ = 0;

namespace {

using Self = TimeScaleController;

constexpr float kFrameSeconds = 0.01666f;

Platform::Time& Clock() {
    return Platform::World::RequireCurrent("TimeScaleController").time();
}

Self& Host() {
    Self* host = Self::instance.get();
    if (!host) {
        throw std::logic_error("TimeScaleController: no live instance hosts the effect");
    }
    return *host;
}

// Shared by both routines below: the state is static, so they are free functions.
struct Effects {
    static Platform::Routine Run(float realTime, float targetTimeScale, bool ignoreAll,
                                 uint64_t& generation);
    static Platform::Routine FreezeThenEase();
};

// `generation` is a reference so that the routine sees later changes to the counter after each
// suspension. It refers to a static member, so it stays valid however long the routine lives.
Platform::Routine Effects::Run(float realTime, float targetTimeScale, bool ignoreAll,
                               uint64_t& generation) {
    if (ignoreAll) {
        Self::setCurrentTimeScale(targetTimeScale);
        Self::realTimeDelay = realTime;
        Self::baseRealTimeDelay = realTime;
    } else {
        if (targetTimeScale < Self::CurrentTimeScale()) {
            Self::setCurrentTimeScale(targetTimeScale);
        }
        // A longer request is added to the time left, a shorter one is ignored: with 0.2 s left, a
        // request for 0.5 s gives 0.7 s; with 0.5 s left, a request for 0.2 s changes nothing.
        if (Self::realTimeDelay < realTime) {
            Self::realTimeDelay += realTime;
            Self::baseRealTimeDelay = Self::realTimeDelay;
        }
    }
    if (Self::delayInProgress) {
        co_return;  // the running effect carries the merged values
    }
    Self::delayInProgress = true;
    const uint64_t mine = generation;
    // The second condition also ends the effect early once the scale is back at originalTimeScale
    // by other means. During a pause the scale is 0, so the loop keeps waiting without counting.
    while (Self::realTimeDelay > 0 && Self::CurrentTimeScale() < Self::originalTimeScale) {
        if (!Self::paused) {
            if (Self::easeOut) {
                // The square root makes the scale recover slowly at first and fastest near the
                // end. With an original scale of 1, a target of 0.01 and a base of 0.5 s, 0.5 s
                // left gives t = 1 and scale 0.01; 0.125 s left gives t = 0.5 and scale 0.505.
                float t = Self::baseRealTimeDelay > 0
                              ? std::sqrt(Self::realTimeDelay / Self::baseRealTimeDelay)
                              : 0.0f;
                t = std::clamp(t, 0.0f, 1.0f);
                Self::setCurrentTimeScale(Self::originalTimeScale +
                                          (targetTimeScale - Self::originalTimeScale) * t);
            }
            // Counts in unscaled time, since at a scale of 0 scaled time stands still and the
            // effect would never end.
            Self::realTimeDelay -= Clock().unscaledDeltaTime();
        }
        co_await Platform::NextFrame();
        if (generation != mine) {
            co_return;  // replaced or ended: the new owner of the scale decides
        }
    }
    Self::delayInProgress = false;
    Self::setCurrentTimeScale(Self::originalTimeScale);
}

Platform::Routine Effects::FreezeThenEase() {
    Self::SetTimeScaleDelayOverRealTime(0.35f, 0.01f, false, true);
    // The inner routine takes its first step inside the call above, so the flag is already up here
    // if the freeze is under way.
    while (Self::delayInProgress) {
        co_await Platform::NextFrame();
    }
    Self::SetTimeScaleDelayOverRealTime(0.5f, 0.01f, true, true);
}

}  // namespace

float TimeScaleController::CurrentTimeScale() {
    return Clock().timeScale();
}

void TimeScaleController::setCurrentTimeScale(float scale) {
    // Tested separately because std::max would let NaN and positive infinity through to the clock.
    if (!std::isfinite(scale)) {
        Platform::Log::ErrorF("TimeScaleController: refused the time scale {}", scale);
        return;
    }
    Clock().setTimeScale(std::max(scale, 0.0f));
}

void TimeScaleController::setPauseRefCount(int count) {
    _PauseRefCount = std::max(count, 0);
    bool hold = _PauseRefCount > 0;
    // Only crossing 0 acts: going from 0 to 1 pauses, from 1 to 2 does nothing. Pausing again at 2
    // would overwrite timeScaleAtPause with the held 0.
    if (hold != paused) {
        Pause(hold);
    }
}

void TimeScaleController::Pause(bool status) {
    paused = status;
    if (status) {
        timeScaleAtPause = CurrentTimeScale();
        setCurrentTimeScale(0);
    } else {
        // A running effect gets its lowered scale back, so its loop carries on from where the
        // pause stopped it.
        setCurrentTimeScale(delayInProgress ? timeScaleAtPause : originalTimeScale);
    }
}

void TimeScaleController::SetTimeScaleDelayOverRealTime(float realTime, float timeScale,
                                                        bool useEaseOut, bool ignoreAllPrevDelays) {
    // Looked up first, so that a missing instance throws before easeOut is changed.
    Self& host = Host();
    easeOut = useEaseOut;
    Platform::StartRoutine(
        host, Effects::Run(realTime, timeScale, ignoreAllPrevDelays, effectGeneration_));
}

void TimeScaleController::StopTimeScaleDelay() {
    realTimeDelay = 0;
    setCurrentTimeScale(originalTimeScale);
    delayInProgress = false;
    // With delayInProgress down, a new effect may start its own routine while the old one is still
    // suspended. The changed number makes the old one quit at its next step; otherwise both would
    // count the same time down.
    ++effectGeneration_;
}

void TimeScaleController::FreezeForFrames(int frames, bool ignoreAllPrevious) {
    StopTimeScaleDelay();
    SetTimeScaleDelayOverRealTime(static_cast<float>(frames) * kFrameSeconds, 0, false,
                                  ignoreAllPrevious);
}

void TimeScaleController::StandardFreezeIntoEaseOutTimeScale() {
    StopTimeScaleDelay();
    Platform::StartRoutine(Host(), Effects::FreezeThenEase());
}

void TimeScaleController::OnCreate() {
    Self* live = instance.get();
    if (!live) {
        instance = this;
        originalTimeScale = world().time().timeScale();
        originalFixedDeltaTime = world().time().fixedDeltaTime();
    } else if (live != this) {
        // The instance may belong to a scene that is being replaced: a load creates the new
        // scene's objects before it unloads the old ones. Decided at the start.
        return;
    }
    // The flag is static and outlives scenes. Left up with no routine behind it, it would make
    // every later Run return before counting.
    delayInProgress = false;
}

void TimeScaleController::OnStart() {
    Self* live = instance.get();
    if (!live) {
        // The controller of the scene this one replaced is gone: this one hosts the effects.
        instance = this;
        // The world's clock is not read on this path: originalTimeScale and originalFixedDeltaTime
        // keep the values recorded by the earlier instance.
        return;
    }
    if (live != this) {
        world().Destroy(&entity());
    }
}

void TimeScaleController::OnDestroy() {
    // A surplus controller destroyed by OnStart must not end the effect that the real instance is
    // hosting.
    if (instance.get() != this) {
        return;
    }
    instance = nullptr;
    if (!delayInProgress) {
        return;
    }
    // The effect's routine dies with its host: end the effect rather than leave the scale low.
    delayInProgress = false;
    realTimeDelay = 0;
    ++effectGeneration_;
    if (paused) {
        // The pause keeps its 0, so only the scale saved for resuming is corrected.
        timeScaleAtPause = originalTimeScale;
    } else {
        world().time().setTimeScale(originalTimeScale);
    }
}

}  // namespace GamePlay::Func
