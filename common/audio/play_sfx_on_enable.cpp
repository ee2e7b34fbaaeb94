/*
 * With no source passed, each enable borrows one from the manager's pool.
 */
#include "common/audio/play_sfx_on_enable.h"

namespace Common::Audio {

void PlaySfxOnEnable::OnEnable() {
    if (SoundEffectAsset* effect = soundFX.get()) {
        effect->Play(nullptr, 0, 0);
    }
}

}  // namespace Common::Audio
