/*
 * Runs one tween from its delay to its end. Step uses up the delay, has Begin prepare the track
 * once, maps the elapsed time to progress through PositionAt, and lets Write ease that and pass it
 * to the track. Kill can cut in from outside or from a callback, and both paths close through End
 * or Finish. A failure in the track ends the tween, while one in a callback is only reported.
 */
#include "platform/tween/tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/world.h"
#include "platform/tween/tween_track.h"

namespace Platform {
namespace {

// Frame steps are floats summed in double: a microsecond of slack keeps a tween from missing
// its end by a rounding error and running one frame long.
constexpr double kSlack = 1e-6;

}  // namespace

Tween::Tween(std::unique_ptr<TweenTrack> track, float duration, Object* target, std::string name)
    : track_(std::move(track)), target_(target), duration_(duration > 0 ? duration : 0) {
    setName(std::move(name));
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delayLeft_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopMode mode) {
    // After this loops_ is either -1 or at least 1, so later code can test the sign alone.
    loops_ = count < 0 ? -1 : std::max(count, 1);
    loopMode_ = mode;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    target_ = Ref<Object>(target);
    return *this;
}

Tween& Tween::OnComplete(Function<void()> callback) {
    onComplete += std::move(callback);
    return *this;
}

Tween& Tween::OnStep(Function<void()> callback) {
    onStep += std::move(callback);
    return *this;
}

bool Tween::IsTargeting(const Object& object) const {
    return Ref<const Object>(target_.get()) == Ref<const Object>(&object);
}

void Tween::Pause() {
    paused_ = true;
}

void Tween::Play() {
    paused_ = false;
}

void Tween::Kill(bool complete) {
    if (ended_) {
        return;
    }
    // The order matters: a lost target must not be written to, and a tween killed before its first
    // step has to read its start value before the final one can be written.
    bool finish = complete && !TargetLost() && (started_ || Begin()) && Write(FinalProgress());
    if (ended_) {
        return;  // the track failed and ended the tween
    }
    if (finish) {
        Finish();
    } else {
        End();
    }
}

void Tween::Step(float seconds) {
    if (ended_) {
        return;
    }
    if (TargetLost()) {
        End();
        return;
    }
    if (paused_) {
        return;
    }
    double time = seconds;
    if (delayLeft_ > 0) {
        // With 0.1 s of delay left, a step of 0.25 s leaves -0.15, so the tween itself advances by
        // 0.15 s.
        delayLeft_ -= time;
        if (delayLeft_ > 0) {
            return;
        }
        time = -delayLeft_;  // the part of the step past the delay
        delayLeft_ = 0;
    }
    if (!started_ && !Begin()) {
        return;
    }
    elapsed_ += time;
    Position at = PositionAt(elapsed_);
    if (loops_ < 0 && duration_ > 0) {
        // Endless: drop whole pairs of loops so the clock stays small and yoyo keeps its leg.
        double pairs = std::floor((elapsed_ + kSlack) / (2.0 * duration_));
        // With 2 s loops and 9 s elapsed, two pairs are dropped and 1 s remains; `at` was computed
        // before that.
        elapsed_ -= pairs * 2.0 * duration_;
    }
    if (!Write(at.progress)) {
        return;
    }
    Notify(onStep, "onStep");
    // onStep may have killed this tween, and finishing it then would still fire onComplete.
    if (at.finished && !ended_) {
        Finish();
    }
}

Tween::Position Tween::PositionAt(double elapsed) const {
    if (duration_ <= 0) {
        return {FinalProgress(), true};
    }
    double loopsDone = std::floor((elapsed + kSlack) / duration_);
    if (loops_ > 0 && loopsDone >= loops_) {
        return {FinalProgress(), true};
    }
    // The slack can count a loop as done just before its end, which makes the difference slightly
    // negative; the clamp turns that into 0.
    double p = std::clamp((elapsed - loopsDone * duration_) / duration_, 0.0, 1.0);
    // An odd number of finished loops means a backward leg: with 2 s loops, 2.5 s elapsed gives p
    // = 0.25 and progress 0.75.
    bool backwards = loopMode_ == LoopMode::Yoyo && std::fmod(loopsDone, 2.0) == 1.0;
    return {static_cast<float>(backwards ? 1 - p : p), false};
}

float Tween::FinalProgress() const {
    // A yoyo with an even number of loops ends where it started.
    return loopMode_ == LoopMode::Yoyo && loops_ > 0 && loops_ % 2 == 0 ? 0.0f : 1.0f;
}

bool Tween::Begin() {
    try {
        track_->Begin(relative_);
        started_ = true;
        return true;
    } catch (...) {
        World::ReportFailure(fmt::format("tween {} (start)", name()), std::current_exception());
        End();
        return false;
    }
}

bool Tween::Write(float progress) {
    try {
        track_->Apply(Evaluate(ease_, progress));
        return true;
    } catch (...) {
        World::ReportFailure(fmt::format("tween {} (step)", name()), std::current_exception());
        End();
        return false;
    }
}

void Tween::End() {
    ended_ = true;
    ReleaseSlot();
}

void Tween::Finish() {
    // Ended first, so a callback that kills this tween again finds nothing left to do.
    End();
    Notify(onComplete, "onComplete");
}

void Tween::Notify(const Delegate<void()>& callbacks, const char* which) {
    if (callbacks.empty()) {
        return;
    }
    try {
        callbacks.Invoke();
    } catch (...) {
        World::ReportFailure(fmt::format("tween {} ({})", name(), which), std::current_exception());
    }
}

}  // namespace Platform
