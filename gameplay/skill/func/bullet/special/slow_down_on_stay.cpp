/*
 * Adds a speed modifier to an enemy's Move on region enter and takes it off on leave. Both
 * handlers reach the Move through MoveOf, which also records the enemy. The modifier is removed by
 * its value, so `percent` must stay the same while an enemy is inside.
 */
#include "gameplay/skill/func/bullet/special/slow_down_on_stay.h"

#include "gameplay/enemy/live.h"
#include "gameplay/enemy/move.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void SlowDownOnStay::OnCreate() {
    Base::OnCreate();
    region = RegionHandlers::Find(*this);
    hooks_.enter = Guarded(this, &SlowDownOnStay::OnEnterRegion);
    hooks_.leave = Guarded(this, &SlowDownOnStay::OnLeaveRegion);
}

void SlowDownOnStay::OnEnable() {
    Base::OnEnable();
    hooks_.Attach(region, true);
}

void SlowDownOnStay::OnDisable() {
    hooks_.Attach(region, false);
    Base::OnDisable();
}

::Quorvel::Enemy::Move* SlowDownOnStay::MoveOf(const Platform::Ref<Platform::Collider2D>& col) {
    Platform::Collider2D* collider = col.get();
    ::Quorvel::Enemy::Live* enemy =
        collider ? collider->entity().GetComponent<::Quorvel::Enemy::Live>() : nullptr;
    // A collider without a Live leaves _enemy at the enemy recorded before.
    if (!enemy) {
        return nullptr;
    }
    _enemy = Platform::Ref<::Quorvel::Enemy::Live>(enemy);
    // May be null for an enemy without a Move; the enemy is recorded all the same, and both
    // handlers then do nothing.
    return enemy->move.get();
}

void SlowDownOnStay::OnEnterRegion(Platform::Ref<Platform::Collider2D> col) {
    if (::Quorvel::Enemy::Move* move = MoveOf(col)) {
        move->AddSpeedMod(percent);
        // Just the slowing counts as an action; taking it off again does not.
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

void SlowDownOnStay::OnLeaveRegion(Platform::Ref<Platform::Collider2D> col) {
    if (::Quorvel::Enemy::Move* move = MoveOf(col)) {
        move->RemoveSpeedMod(percent);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
