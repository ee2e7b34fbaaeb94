#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/count_effect.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Counts every add of buff `buffId` by the bullet's components toward `countEffect`, while
// enabled; a `buffId` of 0 or below listens to nothing.
class CountOnAddEnemyBuff : public Base {
  public:
    CountEffect countEffect;
    int buffId = -1;

    // Binds the hooks, then listens to the adds of `buffId`.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnAddBuff(Platform::Ref<Buff::BuffTarget> target);

    AddBuffListener listener_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
