/*
 * Runs a loop that alternates waiting and playing: Fly starts a wait, PlayStep adds the time just
 * waited and decides on the sound, and its first false ends the loop until the next init.
 */
#include "gameplay/skill/func/bullet/special/bullet_flying_sfx.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BulletFlyingSfx::OnCreate() {
    Base::OnCreate();
    const Common::Audio::SoundEffectAsset* sound = flyingSfx.get();
    if (sound && !sound->clips.empty()) {
        if (const Platform::AudioClip* first = sound->clips.front().get()) {
            clipLen = first->length();
        }
    }
}

void BulletFlyingSfx::OnBulletInit() {
    flyingTime = 0;
    // A second init in the same use drops the first one's pending step.
    wait_.co.Stop();
    Fly();
}

Platform::Task<void> BulletFlyingSfx::Fly() {
    float passed = delay;
    StartWait(passed);
    co_await wait_.task;
    while (PlayStep(passed)) {
        passed = clipLen;
        StartWait(passed);
        co_await wait_.task;
    }
}

bool BulletFlyingSfx::PlayStep(float passed) {
    Common::Audio::SoundEffectAsset* sound = flyingSfx.get();
    Common::Func::MapCaches<std::string, float>* attributes = attr();
    // A clip length of 0 has to stop here: the time flown would no longer grow and the loop would
    // have no end.
    if (!sound || clipLen == 0 || !attributes) {
        return false;
    }
    flyingTime += passed;
    // With duration 3000, delay 0.5 and a clip of 1 second, the steps compare 1500, 2500 and 3500,
    // so two sounds play.
    if (attributes->GetVal("duration") < (clipLen + flyingTime) * 1000) {
        return false;
    }
    SpecialStats::ins().Note(SpecialFamily::Sound);
    sound->Play();
    return true;
}

void BulletFlyingSfx::StartWait(float seconds) {
    const int milliseconds = Platform::TruncateToInt(seconds * 1000);
    wait_ = Common::Utils::Delay(this, static_cast<float>(milliseconds) / 1000);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
