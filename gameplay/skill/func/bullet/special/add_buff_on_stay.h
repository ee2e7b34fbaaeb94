#pragma once

#include <string>
#include <vector>

#include "common/func/chance.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// While enabled, each travel visit of the Region on the bullet's object puts buff `buffId` on
// a living enemy inside that holds none of `mutexBuffNames`, when `chance` passes (rolled
// after those tests), and fires the bullet's add-buff event. The enemy is the Live of a
// collider tagged "Enemy", or the enemy of its ::Quorvel::Enemy::Collector.
class AddBuffOnStay : public Base {
  public:
    Common::Func::Chance chance;
    int buffId = 0;
    // Buffs that block the add; empty names are ignored.
    std::vector<std::string> mutexBuffNames;
    // Found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy and the collider of the last visit.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;
    Platform::Ref<Platform::Collider2D> enemyCol;

    // One travel visit of `col`.
    void OnTraval(Platform::Ref<Platform::Collider2D> col);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
