/*
 * Hands each of the bullet's moments to one helper, which skips an unset sound without noting it
 * and uses a single modifier for both volume and pitch.
 */
#include "gameplay/skill/func/bullet/special/bullet_sfx.h"

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {
namespace {

void PlayIfSet(const Platform::Ref<Common::Audio::SoundEffectAsset>& sound, float modifier) {
    if (Common::Audio::SoundEffectAsset* effect = sound.get()) {
        SpecialStats::ins().Note(SpecialFamily::Sound);
        effect->Play(nullptr, modifier, modifier);
    }
}

}  // namespace

void BulletSfx::OnBulletInit() {
    PlayIfSet(initSfx, 0);
}

void BulletSfx::OnBulletTrigger(Platform::Collider2D& other) {
    (void)other;
    const Skill::Bullet* owner = bullet.get();
    // Without a bullet the touch sounds like a normal hit, with modifier 0.
    PlayIfSet(triggerSfx, owner && owner->hitData.isCrit ? kCritModifier : 0);
}

void BulletSfx::OnBulletRecover() {
    PlayIfSet(recoverSfx, 0);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
