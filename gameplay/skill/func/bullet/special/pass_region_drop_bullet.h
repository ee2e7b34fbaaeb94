#pragma once

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "gameplay/stage/region.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` where the bullet is the first time in a use that a collider tagged
// "Player" enters the bullet's Region.
class PassRegionDropBullet : public Base {
  public:
    // The Region of the bullet's object, found when the component is created.
    Platform::Ref<GamePlay::Func::Region> region;
    // Set by the first entry of the hero in this use; cleared at every start.
    bool actived = false;
    EmitEx emitter;

    // A collider entered the region.
    void OnEnterRegion(Platform::Ref<Platform::Collider2D> col);

    // Finds the Region (logged when there is none) and listens to its entries.
    void OnCreate() override;
    void OnDestroy() override;
    void OnBulletInit() override;

  private:
    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
