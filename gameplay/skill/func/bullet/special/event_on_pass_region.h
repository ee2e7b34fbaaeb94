#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/stage/region.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Once per bullet use, the first collider tagged "Player" to enter the bullet's region raises
// the graph custom event `eventName` on the hero's scene object.
class EventOnPassRegion : public Base {
  public:
    // The Region on the bullet, found when created.
    Platform::Ref<GamePlay::Func::Region> region;
    // Set by the hero's first entry in this use; cleared at each init.
    bool actived = false;
    std::string eventName;

    // Binds the entry to the region's enter callback; a bullet without a Region is logged.
    void OnCreate() override;
    void OnBulletInit() override;

  private:
    void Enter(Platform::Ref<Platform::Collider2D> col);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
