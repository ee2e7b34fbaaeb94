#pragma once

#include <cstdint>
#include <string>

#include "gameplay/skill/func/bullet/base.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "platform/core/entity.h"
#include "platform/tasks/task.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A hit on a living enemy that holds buff `buffName` places a pooled visual at the enemy and,
// `delay` seconds of real time later (through pause and hit-stop), ends that buff and deals a
// percent of the enemy's maxHp: the map's entry for its monster type when there is one (even
// 0), else `percent`; the amount also joins the bullet's hit damage total of that moment.
class BuffToPercentDamageOnTrigger : public Base {
  public:
    std::string buffName;
    // The visual's object template; may be nothing. Its instances return themselves to their
    // pool.
    Platform::Ref<Platform::Entity> asset;
    // Percent of maxHp when the map has no entry for the enemy's type.
    float percent = 0;
    // Percent per cfg::monsterType.
    TypeMap map;
    // Seconds of real time; at 0 (or below) the damage comes inside the hit.
    float delay = 0;
    // The parent of the visuals: Env.objLayer, taken when created.
    Platform::Ref<Platform::Entity> objLayer;

    void OnCreate() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;

  private:
    // The visual at the enemy's hit collider, under objLayer.
    void PlaceVisual(const ::Quorvel::Enemy::Live& enemy);
    // The delayed part. It owns copies of what it needs: the wait may outlive this component,
    // the bullet and the enemy, and a bullet or enemy gone by then (or an enemy in a later
    // life) is skipped.
    static Platform::Task<void> DamageLater(Platform::Ref<Platform::Component> host,
                                            Platform::Ref<Skill::Bullet> bullet,
                                            Platform::Ref<::Quorvel::Enemy::Live> enemy,
                                            uint64_t life, std::string buffName, float p,
                                            float delay);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
