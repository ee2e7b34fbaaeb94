#pragma once

#include "common/audio/sound_effect_asset.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Plays `soundAsset` for every enemy in the bullet's region: on entering and at each travel
// visit of a collider that carries a Live.
class PlaySfxOnStay : public Base {
  public:
    // The Region on the bullet, found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy of the last collider visited, or nothing.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;
    Platform::Ref<Common::Audio::SoundEffectAsset> soundAsset;

    // Binds the visit to the region's enter and travel callbacks; a bullet without a Region is
    // logged.
    void OnCreate() override;

  private:
    void Visit(Platform::Ref<Platform::Collider2D> col);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
