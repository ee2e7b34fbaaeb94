#pragma once

#include "common/event/event.h"
#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"

namespace Quorvel::Buff {
class BuffTarget;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// While enabled, each time the bullet puts buff `buffId` on an enemy, deals that enemy the
// percent of its maxHp that the map gives for its monster type; nothing for a type the map
// lacks. The hit's damage total is not touched.
class PercentDamageOnAddBuff : public Base {
  public:
    int buffId = 0;
    // Percent per cfg::monsterType.
    TypeMap map;
    // The enemy of the last buff report.
    Platform::Ref<::Quorvel::Enemy::Live> _enemy;

    // The report of buff `buffId` on `target`.
    void OnAddBuff(Platform::Ref<Buff::BuffTarget> target);

    void OnCreate() override;
    // Binds the hooks, then listens to the bullet's add-buff event for `buffId`.
    void OnEnable() override;
    void OnDisable() override;

  private:
    Platform::Function<void(Platform::Ref<Buff::BuffTarget>)> onAddBuff_;
    // The id listened to, so that a change of `buffId` while enabled still unsubscribes.
    int listened_ = 0;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
