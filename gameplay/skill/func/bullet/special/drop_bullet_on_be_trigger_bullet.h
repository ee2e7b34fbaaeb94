#pragma once

#include <vector>

#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Drops one bullet of emitter `emitterId` where this bullet is when its TriggerByBullet
// touches a bullet whose id is in `bulletIds`; with `isDestroy` this bullet recovers.
class DropBulletOnBeTriggerBullet : public Base {
  public:
    int emitterId = 0;
    std::vector<int> bulletIds;
    bool isDestroy = false;
    // Looked up in Env.emitters at every start; missing when not registered.
    Platform::Ref<Emitter> emitter;
    // The other bullet of the latest touch.
    Platform::Ref<BulletCollector> bulletCol;
    // Found when the component is created; missing without one.
    Platform::Ref<TriggerByBullet> triggerByBullet;

    // One touch of the TriggerByBullet triggers.
    void OnTouch(Platform::Collider2D& other);

    void OnCreate() override;
    void OnDestroy() override;
    void OnBulletInit() override;

  private:
    BulletTouch touch_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
