#pragma once

#include "common/audio/sound_effect_asset.h"
#include "common/event/func/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A relay that plays `soundAsset` whenever one of its listened names is heard while it is
// enabled; nothing when the sound is unset.
class PlaySfxOnEvent : public Common::Event::Func::Base {
  public:
    Platform::Ref<Common::Audio::SoundEffectAsset> soundAsset;

    void ProcessEvent(const Platform::Value& arg) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
