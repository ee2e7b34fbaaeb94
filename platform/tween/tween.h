#pragma once

#include <memory>
#include <string>

#include "platform/core/delegate.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace Platform {

class TweenTrack;

// How a tween with several loops repeats.
enum class LoopMode {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every second loop runs back from the end value to the start value
};

// How a rotation tween turns from its start to its end angles.
enum class RotateMode {
    Shortest,  // along the shortest arc between the two orientations
    Direct,    // each Euler angle straight from its start to its end value, beyond 360 if given
};

// One interpolation of a value over time, created and stepped by the world's TweenSystem.
//
// Timing: an optional delay, then `duration` seconds per loop, in game time (standing still at
// time scale 0) unless SetUpdate(true) puts it on real time. The start value is read when the
// delay ends, at the tween's first step; the end value is written exactly when it completes.
//
// Lifetime: a completed or killed tween is gone and every Ref<Tween> to it reads as missing at
// once; the system frees it at its next step. Keep a Ref<Tween>; a Tween& is for the current
// call. A tween with a target dies, without callbacks and without touching the target, once the
// target is destroyed.
//
// Callbacks run inside a catch: a failure is logged and the other tweens go on. A callback may
// create, kill, pause or play any tween, itself included.
class Tween : public Object {
  public:
    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings, each returning this tween for chaining; meant to be given before it starts.
    Tween& SetEase(Ease ease);       // kDefaultEase until set
    Tween& SetDelay(float seconds);  // on the tween's clock, before its first step
    // `count` plays in all (1 by default), -1 for endless; 0 counts as 1.
    Tween& SetLoops(int count, LoopMode mode = LoopMode::Restart);
    // true: real (unscaled) time; false (the default): game time.
    Tween& SetUpdate(bool unscaled);
    // The end value given at creation becomes an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Groups the tween with `target` (see TweenSystem) and ties its life to it; nullptr: none.
    // Transform tweens start with their entity as target.
    Tween& SetTarget(Object* target);
    Tween& OnComplete(Function<void()> callback);  // adds to onComplete
    Tween& OnStep(Function<void()> callback);      // adds to onStep

    // Once, after the end value is written (also by Kill(true)); the tween is already gone.
    Delegate<void()> onComplete;
    // After every step that writes a value, the last one included.
    Delegate<void()> onStep;

    // Ends the tween. With `complete`, first writes the value its last loop ends on and fires
    // onComplete, unless its target is gone. Nothing happens to a tween that already ended.
    void Kill(bool complete = false);
    // Stops and resumes the tween's clock, its delay included.
    void Pause();
    void Play();

    // Neither completed nor killed.
    bool isActive() const { return !ended_; }
    // Active and not paused; true while the delay counts down.
    bool isPlaying() const { return !ended_ && !paused_; }
    float duration() const { return duration_; }  // seconds per loop
    int loops() const { return loops_; }          // plays in all; -1 endless
    // The target, or nullptr when it has none or the target is gone.
    Object* target() const { return target_.get(); }
    // Whether `object` is this tween's target.
    bool IsTargeting(const Object& object) const;

  private:
    friend class TweenSystem;

    struct Position {
        float progress;  // before easing, 0 to 1
        bool finished;
    };

    Tween(std::unique_ptr<TweenTrack> track, float duration, Object* target, std::string name);

    // Advances by `seconds` of this tween's clock (game or real time).
    void Step(float seconds);
    bool TargetLost() const { return target_.wasAssigned() && !target_; }
    bool Begin();
    bool Write(float progress);
    Position PositionAt(double elapsed) const;
    float FinalProgress() const;
    void End();
    void Finish();
    void Notify(const Delegate<void()>& callbacks, const char* which);

    std::unique_ptr<TweenTrack> track_;
    Ref<Object> target_;
    float duration_;
    Ease ease_ = kDefaultEase;
    double delayLeft_ = 0;
    int loops_ = 1;
    LoopMode loopMode_ = LoopMode::Restart;
    bool unscaled_ = false;
    bool relative_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool ended_ = false;
    double elapsed_ = 0;  // since the delay ended, over all loops
};

}  // namespace Platform
