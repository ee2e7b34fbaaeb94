#pragma once

#include "common/event/func/base.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Enemy {
class Live;
}
namespace Quorvel::Skill {
class Bullet;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// An event relay that hurts the enemies inside the Region of the bullet's object: at each
// start of the bullet it takes the bullet attribute "atk"; at each travel visit while enabled
// it deals that much to a living enemy inside (a collider tagged "Enemy" with a Live), then
// delivers its trigger names with the enemy. The hit's damage total is not touched. Both
// bindings are made when created and last the component's life.
class DamageOnStay : public Common::Event::Func::Base {
  public:
    // Damage per visit: the bullet attribute "atk", cut, at each start of the bullet.
    int atk = 0;
    // Found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy of the last visit.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;
    // The bullet of the object, found when created.
    Platform::Ref<Skill::Bullet> bullet;

    // The bullet's start: reads "atk".
    void OnInit();
    // One travel visit of `col`.
    void OnTraval(Platform::Ref<Platform::Collider2D> col);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    Platform::Function<void()> onInit_;
    RegionHandlers hooks_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
