#pragma once

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` where the bullet is each time one of its components adds buff `buffId` to
// an enemy, while enabled.
class EmitOnAddBuff : public Base {
  public:
    int buffId = 0;
    EmitEx emitter;

    // Binds the hooks, then listens to the adds of `buffId`.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnAddBuff(Platform::Ref<Buff::BuffTarget> target);

    AddBuffListener listener_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
