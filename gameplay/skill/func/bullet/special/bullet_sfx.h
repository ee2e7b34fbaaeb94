#pragma once

#include "common/audio/sound_effect_asset.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The bullet's sounds: `initSfx` at each init, `recoverSfx` when it starts to recover, and
// `triggerSfx` on every touch, enemy or not, with volume and pitch both raised by 0.3 when the
// damage component marked the hit critical earlier in the same contact (so this component comes
// after the damage in the template). An unset sound is skipped.
class BulletSfx : public Base {
  public:
    Platform::Ref<Common::Audio::SoundEffectAsset> initSfx;
    Platform::Ref<Common::Audio::SoundEffectAsset> triggerSfx;
    Platform::Ref<Common::Audio::SoundEffectAsset> recoverSfx;

    // The volume and pitch modifiers of a critical touch.
    static constexpr float kCritModifier = 0.3f;

    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
    void OnBulletRecover() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
