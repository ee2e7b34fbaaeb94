/*
 * Joins two sources of calls: the bullet's start stores the damage in atk, and the region's travel
 * visits deal it and then send the event. Until the first start atk is 0. The handlers are kept as
 * fields because OnDestroy needs the same ones to undo the bindings of OnCreate.
 */
#include "gameplay/skill/func/bullet/special/damage_on_stay.h"

#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void DamageOnStay::OnCreate() {
    Common::Event::Func::Base::OnCreate();
    bullet = Platform::Ref<Skill::Bullet>(entity().GetComponent<Skill::Bullet>());
    onInit_ = Platform::Function<void()>::Bind(this, &DamageOnStay::OnInit);
    if (Skill::Bullet* owner = bullet.get()) {
        owner->OnInit.Add(onInit_);
    }
    hooks_.travel = Guarded(this, &DamageOnStay::OnTraval);
    region = HookRegion(*this, hooks_);
}

void DamageOnStay::OnDestroy() {
    if (Skill::Bullet* owner = bullet.get()) {
        owner->OnInit.Remove(onInit_);
    }
    hooks_.Attach(region, false);
}

void DamageOnStay::OnInit() {
    if (Skill::Bullet* owner = bullet.get()) {
        // Cut, not rounded: 12.9 gives 12. Later changes of the attribute count only from the next
        // start.
        atk = Platform::TruncateToInt(owner->attr.GetVal("atk"));
    }
}

void DamageOnStay::OnTraval(Platform::Ref<Platform::Collider2D> col) {
    Skill::Bullet* owner = bullet.get();
    ::Quorvel::Enemy::Live* enemy = SpecialHit::TaggedEnemy(col);
    // The bindings stay in place while the component is disabled, so enabled() has to be checked
    // at each visit.
    if (!enabled() || !owner || !enemy || !SpecialHit::IsAlive(*enemy)) {
        return;
    }
    // Set only after the checks, so a refused visit leaves the previous enemy here.
    _enemy = Platform::Ref<::Quorvel::Enemy::Live>(enemy);
    SpecialHit::Deal(*owner, *enemy, atk);
    SpecialStats::ins().Note(SpecialFamily::Damage);
    // Nothing to deliver: no call, so a bullet without an event hub logs nothing.
    if (!eventNames.triggers.empty() || triggerSelf) {
        Deliver(Platform::Value(_enemy));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
