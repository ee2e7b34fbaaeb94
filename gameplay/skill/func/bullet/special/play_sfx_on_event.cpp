/*
 * Plays a sound in answer to an event, whatever its argument; an unset sound is neither played nor
 * counted.
 */
#include "gameplay/skill/func/bullet/special/play_sfx_on_event.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PlaySfxOnEvent::ProcessEvent(const Platform::Value& arg) {
    (void)arg;
    if (Common::Audio::SoundEffectAsset* sound = soundAsset.get()) {
        SpecialStats::ins().Note(SpecialFamily::Sound);
        sound->Play();
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
