#pragma once

#include "common/event/func/base.h"
#include "common/func/chance.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A relay that delivers its trigger names, with the touched collider as the argument, when the
// bullet touches another bullet of shape `shape` through its TriggerByBullet and `chance`
// passes. The shape is tested before the chance is rolled, so other shapes draw nothing.
class EventOnShapeBulletTrigger : public Common::Event::Func::Base {
  public:
    Common::Func::Chance chance;
    // The other bullet's shape (a cfg::SkillShapeType, its bullet record's Skillshape).
    int shape = 0;
    // The collector of the last bullet touched, or nothing.
    Platform::Ref<BulletCollector> bulletCol;
    // Found when created.
    Platform::Ref<TriggerByBullet> triggerByBullet;

    // The relay's creation, then the touch hooked to the bullet's TriggerByBullet; a bullet
    // without one is logged and never reacts.
    void OnCreate() override;

  private:
    void OnTouch(Platform::Collider2D& other);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
