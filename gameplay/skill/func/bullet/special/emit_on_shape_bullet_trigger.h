#pragma once

#include "common/event/event_target.h"
#include "common/func/chance.h"
#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/bullet_collector.h"
#include "gameplay/skill/func/bullet/emit_pos.h"
#include "gameplay/skill/func/bullet/special/special_support.h"
#include "gameplay/skill/func/bullet/special/trigger_by_bullet.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` when the bullet's TriggerByBullet touches another bullet of shape `shape`
// and `chance` passes: from this bullet when it has an EmitPos, else from the other bullet;
// then fires "BulletSelfEmit" on the bullet's event target, if it has one.
class EmitOnShapeBulletTrigger : public Base {
  public:
    Common::Func::Chance chance;
    EmitEx emitter;
    // A cfg::SkillShapeType.
    int shape = 0;
    // The other bullet of the latest touch.
    Platform::Ref<BulletCollector> bulletCol;
    // Found when the component is created; any may be missing.
    Platform::Ref<TriggerByBullet> triggerByBullet;
    Platform::Ref<EmitPos> emitPos;
    Platform::Ref<Common::Event::EventTarget> eventTarget;

    // One touch of the TriggerByBullet triggers.
    void OnTouch(Platform::Collider2D& other);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    BulletTouch touch_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
