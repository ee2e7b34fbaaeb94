/*
 * Plays and counts a sound when a collider whose object has a Live visits the region. One handler
 * serves both enter and travel, and it is hooked at creation rather than on enabling.
 */
#include "gameplay/skill/func/bullet/special/play_sfx_on_stay.h"

#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PlaySfxOnStay::OnCreate() {
    Base::OnCreate();
    const auto visit = Guarded(this, &PlaySfxOnStay::Visit);
    region = HookRegion(*this, {.enter = visit, .travel = visit});
}

void PlaySfxOnStay::Visit(Platform::Ref<Platform::Collider2D> col) {
    Platform::Collider2D* collider = col.get();
    if (!collider) {
        return;
    }
    // Assigned before the sound check: a collider without a Live clears it, and an enemy is
    // recorded even with no sound set.
    _enemy = collider->entity().GetComponent<::Quorvel::Enemy::Live>();
    Common::Audio::SoundEffectAsset* sound = soundAsset.get();
    if (!_enemy || !sound) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Sound);
    sound->Play();
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
