#pragma once

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` at the touched collider when the bullet's TriggerByBullet touches a bullet
// of shape `shape`; with `isDestroy` the other bullet recovers.
class DropBulletOnTriggerShapeBullet : public Base {
  public:
    EmitEx emitter;
    // A cfg::SkillShapeType.
    int shape = 0;
    bool isDestroy = false;
    // The other bullet of the latest touch.
    Platform::Ref<BulletCollector> bulletCol;
    // Found when the component is created; missing without one.
    Platform::Ref<TriggerByBullet> triggerByBullet;

    // One touch of the TriggerByBullet triggers.
    void OnTouch(Platform::Collider2D& other);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    BulletTouch touch_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
