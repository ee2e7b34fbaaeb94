#pragma once

#include <vector>

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` at this bullet when its TriggerByBullet touches a bullet whose id is in
// `bulletIds`; with `isDestroy` the other bullet recovers.
class DropBulletOnTriggerBullet : public Base {
  public:
    EmitEx emitter;
    std::vector<int> bulletIds;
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
