#pragma once

#include <string>

#include "gameplay/enemy/live.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Calls out buffed enemies in the bullet's region: on entering and at each travel visit, a
// collider tagged "Enemy" whose Live is neither dead nor dying and holds a buff named `buffName`
// gets `enemyEventName` fired, with no argument, on its enemy's event target.
class BuffTriggerOnStay : public Base {
  public:
    std::string buffName;
    std::string enemyEventName;
    // The Region on the bullet, found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // The enemy of the last collider visited, or nothing.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;

    // Binds the visit to the region's enter and travel callbacks; a bullet without a Region is
    // logged.
    void OnCreate() override;

  private:
    void Visit(Platform::Ref<Platform::Collider2D> col);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
