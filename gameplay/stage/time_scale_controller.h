#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace GamePlay::Func {

// The one place that changes the game's time scale: a pause held by a reference count, and
// short effects on the scale counted in real time (a hit-stop, a freeze that eases back).
// Its state is static (one set per process); the live controller hosts the effect routines.
// At most one effect routine counts the remaining time: a new effect that replaces the
// running one (after StopTimeScaleDelay) ends it, so the remaining time runs down once per
// frame. When the hosting controller is destroyed (a scene change) the running effect ends
// and the scale returns to originalTimeScale (held at 0 while paused).
class TimeScaleController : public Platform::Component {
  public:
    // Whether the scale is held at 0 for a pause.
    static bool paused;
    // For scripts; the controller does not use them.
    static int framesToSkip;
    static float timeScaleIncrement;
    // Real seconds left in the running effect, and its full length (the ease-out's base).
    static float realTimeDelay;
    static float baseRealTimeDelay;
    // Whether an effect routine is running.
    static bool delayInProgress;
    // The scale and fixed step length when the first controller was created.
    static float originalTimeScale;
    static float originalFixedDeltaTime;
    // Whether the running effect eases back.
    static bool easeOut;
    // The scale when the pause began.
    static float timeScaleAtPause;
    // The live controller that hosts the effect routines.
    static Platform::Ref<TimeScaleController> instance;
    // The pause holders; read and written through PauseRefCount.
    static int _PauseRefCount;

    // The current world's time scale; setting it stores a finite value of at least 0 (a
    // negative one as 0, a non-finite one is refused with an error). Needs a world.
    QUORVEL_PROPERTY static float CurrentTimeScale();
    static void setCurrentTimeScale(float scale);
    QUORVEL_PROPERTY static int PauseRefCount() { return _PauseRefCount; }
    // Stores `count` (0 when negative) and pauses or resumes when "count above 0" differs
    // from `paused`.
    static void setPauseRefCount(int count);

    // Pausing saves the scale in timeScaleAtPause and sets 0; resuming sets timeScaleAtPause
    // while an effect runs, else originalTimeScale.
    static void Pause(bool status);
    // Starts an effect of `realTime` real seconds at `timeScale` on the instance (its first
    // step at once). With `ignoreAllPrevDelays` it replaces the running values; without, it
    // lowers the scale and extends the remaining time when that is shorter than `realTime`.
    // Throws std::logic_error without a live instance.
    static void SetTimeScaleDelayOverRealTime(float realTime, float timeScale, bool useEaseOut,
                                              bool ignoreAllPrevDelays);
    // Ends the running effect: no time left, the scale back to originalTimeScale.
    static void StopTimeScaleDelay();
    // A hit-stop: the game stands still for `frames` frames of 1/60 s of real time.
    static void FreezeForFrames(int frames, bool ignoreAllPrevious);
    // Scale 0.01 for 0.35 real seconds, then an ease back to originalTimeScale over 0.5 s.
    static void StandardFreezeIntoEaseOutTimeScale();

    // Becomes the instance (taking the world's scale and fixed step) when no live instance
    // exists; otherwise the choice waits for OnStart.
    void OnCreate() override;
    // A controller that found another live instance when it was created becomes the instance
    // if that one is gone by now (a scene load creates the new scene before it unloads the old
    // one), else destroys its own object.
    void OnStart() override;
    // The instance ends the running effect (see above).
    void OnDestroy() override;

  private:
    // Grows whenever the running effect is replaced or ended; an effect routine that sees it
    // change stops counting.
    static uint64_t effectGeneration_;
};

}  // namespace GamePlay::Func
