#pragma once

#include "common/audio/sound_effect_asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Common::Audio {

// Plays a sound effect whenever its object is enabled.
class PlaySfxOnEnable : public Platform::Component {
  public:
    // The effect; set in the settings.
    Platform::Ref<SoundEffectAsset> soundFX;

    // Plays `soundFX`, when set, with no source and no modifiers.
    void OnEnable() override;
};

}  // namespace Common::Audio
