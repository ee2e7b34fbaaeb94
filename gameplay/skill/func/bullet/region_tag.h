#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel::Enemy {
class Collector;
}

namespace Quorvel::Skill::Func::Bullet {

// A counted buff tag (`buffId`) on every enemy inside the object's region: added on entering,
// ended by name on leaving. The buff must be in the buff catalogue when the component is made,
// or it cannot be made.
class RegionTag : public Base {
  public:
    int buffId = 0;
    // The region on the object, taken when made.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy and collector of the last collider looked at.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;
    Platform::Ref<::Quorvel::Enemy::Collector> enemyCol;
    // The catalogue's name of `buffId`, taken when made.
    std::string buffName;

    // Throws std::logic_error when `buffId` is not in the catalogue.
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnterRegion(Platform::Ref<Platform::Collider2D> col);
    void OnLeaveRegion(Platform::Ref<Platform::Collider2D> col);

  private:
    // The enemy of `col`: its Live, else its Collector's enemy.
    ::Quorvel::Enemy::Live* EnemyOf(const Platform::Ref<Platform::Collider2D>& col);

    Platform::Function<void(Platform::Ref<Platform::Collider2D>)> enter_;
    Platform::Function<void(Platform::Ref<Platform::Collider2D>)> leave_;
};

}  // namespace Quorvel::Skill::Func::Bullet
