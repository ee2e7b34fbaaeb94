/*
 * Plays the effect, if set, with Play's default arguments.
 */
#include "common/audio/play_sound_effect.h"

namespace Common::Audio {

void PlaySoundEffect::PlaySound() {
    if (SoundEffectAsset* effect = soundFX.get()) {
        effect->Play();
    }
}

}  // namespace Common::Audio
