/*
 * Turns the travel visits of a Region into percent-of-life hits. Creation finds the region and
 * fills the travel handler alone; enabling and disabling add and remove that same stored handler.
 * A visit then goes through SpecialHit for the target check, the amount and the hit itself.
 */
#include "gameplay/skill/func/bullet/special/percent_damage_on_stay.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PercentDamageOnStay::OnCreate() {
    Base::OnCreate();
    region = RegionHandlers::Find(*this);
    hooks_.travel = Guarded(this, &PercentDamageOnStay::OnTraval);
}

void PercentDamageOnStay::OnEnable() {
    Base::OnEnable();
    hooks_.Attach(region, true);
}

void PercentDamageOnStay::OnDisable() {
    hooks_.Attach(region, false);
    Base::OnDisable();
}

void PercentDamageOnStay::OnTraval(Platform::Ref<Platform::Collider2D> col) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = SpecialHit::TaggedEnemy(col);
    // Hit points and dying are tested apart, so an enemy that is already dying with hit points
    // left is skipped too.
    if (!owner || !enemy || enemy->hp() <= 0 || enemy->isDying()) {
        return;
    }
    _enemy = Platform::Ref<::Quorvel::Enemy::Live>(enemy);
    SpecialHit::Deal(*owner, *enemy,
                     SpecialHit::PercentOfLife(percent, enemy->maxHp, owner->damageScale));
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
