#pragma once

#include "common/event/func/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "platform/core/delegate.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// An event relay that executes small enemies inside the Region of its object: at each travel
// visit while enabled, a living enemy (a collider tagged "Enemy" with a Live) of type noob or
// lowboss whose life share, hp x 100 / maxHp in whole numbers (0 for a maxHp of 0), is below
// p (the map's entry for its type, or `executePercent` when missing or 0) is executed. It
// delivers nothing. The binding is made when created and lasts the component's life.
class ExecuteOnStay : public Common::Event::Func::Base {
  public:
    // Found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy of the last visit.
    Platform::Ref<::Quorvel::Enemy::Live> enemy;
    // Percent of maxHp below which the enemy is executed.
    float executePercent = 0;
    // Percent per cfg::monsterType.
    TypeMap map;

    // Whether a threshold of `p` percent executes an enemy at `hp` of `maxHp`: p > 0 and
    // p > hp x 100 / maxHp in 32-bit whole numbers (0 when maxHp is 0).
    static bool Executes(float p, int hp, int maxHp);

    // One travel visit of `col`.
    void OnTraval(Platform::Ref<Platform::Collider2D> col);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
