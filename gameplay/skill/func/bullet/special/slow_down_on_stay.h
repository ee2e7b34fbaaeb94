#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"

namespace Quorvel::Enemy {
class Move;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// While enabled, slows the enemies in the Region of the bullet's object: a collider with a
// Live that enters adds the speed modifier `percent` to the enemy's ::Quorvel::Enemy::Move, and one
// that leaves removes it again.
class SlowDownOnStay : public Base {
  public:
    // The speed modifier, percent.
    float percent = 0;
    // Found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy that entered or left last.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;

    void OnEnterRegion(Platform::Ref<Platform::Collider2D> col);
    void OnLeaveRegion(Platform::Ref<Platform::Collider2D> col);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The enemy's Move, or nothing.
    ::Quorvel::Enemy::Move* MoveOf(const Platform::Ref<Platform::Collider2D>& col);

    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
