/*
 * Deals damage based on maximum life when the bullet puts a certain buff on an enemy. OnCreate
 * prepares the callback, OnEnable and OnDisable add and remove it on the bullet's event for that
 * buff, and OnAddBuff turns each report into damage.
 */
#include "gameplay/skill/func/bullet/special/percent_damage_on_add_buff.h"

#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void PercentDamageOnAddBuff::OnCreate() {
    Base::OnCreate();
    // Bound once and kept, so that adding and removing the listener use the same function.
    onAddBuff_ = Platform::Function<void(Platform::Ref<Buff::BuffTarget>)>::Bind(
        this, &PercentDamageOnAddBuff::OnAddBuff);
}

void PercentDamageOnAddBuff::OnEnable() {
    Base::OnEnable();
    if (Skill::Bullet* owner = bullet.get()) {
        listened_ = buffId;
        owner->addBuffEvents.Get(listened_)->AddListener(onAddBuff_);
    }
}

void PercentDamageOnAddBuff::OnDisable() {
    // With the bullet gone there is no event left to unsubscribe from.
    if (Skill::Bullet* owner = bullet.get()) {
        owner->addBuffEvents.Get(listened_)->RemoveListener(onAddBuff_);
    }
    Base::OnDisable();
}

void PercentDamageOnAddBuff::OnAddBuff(Platform::Ref<Buff::BuffTarget> target) {
    Skill::Bullet* owner = bullet.get();
    Buff::BuffTarget* holder = target.get();
    ::Quorvel::Enemy::Live* enemy =
        holder ? holder->entity().GetComponent<::Quorvel::Enemy::Live>() : nullptr;
    // A buff holder whose object has no Live is ignored.
    if (!owner || !enemy) {
        return;
    }
    // Recorded before the map is consulted, so `_enemy` also names enemies whose type takes no
    // damage.
    _enemy = Platform::Ref<::Quorvel::Enemy::Live>(enemy);
    float p = 0;
    // Unlike in PercentDamage there is no fallback percent: a missing type ends here, while an
    // entry of 0 still goes on to Deal.
    if (!map.TryGetValue(enemy->type(), p)) {
        return;
    }
    SpecialHit::Deal(*owner, *enemy,
                     SpecialHit::PercentOfLife(p, enemy->maxHp, owner->damageScale));
    SpecialStats::ins().Note(SpecialFamily::Damage);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
