#pragma once

#include "common/audio/sound_effect_asset.h"
#include "common/utils/waits.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Repeats a flying sound while a whole clip still fits into the flight: `delay` seconds of game
// time after each init, and then every clip length, it plays `flyingSfx` when the bullet
// attribute "duration" (milliseconds) reaches the time flown plus one clip; otherwise it stops.
// Its waits run on this component, so a bullet back in its pool plays nothing more.
class BulletFlyingSfx : public Base {
  public:
    // Seconds of game time from init to the first sound, cut to whole milliseconds.
    float delay = 0;
    Platform::Ref<Common::Audio::SoundEffectAsset> flyingSfx;
    // The length of the first clip of `flyingSfx`, seconds; taken when created.
    float clipLen = 0;
    // Seconds flown in this use, counted in steps of `delay` and `clipLen`.
    float flyingTime = 0;

    // Takes `clipLen` from the first clip of `flyingSfx`, when it has one.
    void OnCreate() override;
    // Restarts the count and the waits.
    void OnBulletInit() override;

  private:
    Platform::Task<void> Fly();
    // One play step after `passed` seconds: whether it played and waits for the next.
    bool PlayStep(float passed);
    // Starts `wait_`: `seconds` of game time, cut to whole milliseconds, on this component.
    void StartWait(float seconds);

    QUORVEL_HIDDEN Common::Utils::CoroutineTask wait_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
