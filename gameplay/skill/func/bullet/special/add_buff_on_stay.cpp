/*
 * Rolls for a buff on enemies that the region reports through its travel callback. The handler set
 * is built at creation, then attached and detached with the component's enabled state. Each visit
 * narrows a collider down to a living, unblocked enemy before chance decides, and a buff that was
 * really added is noted in the shared statistics.
 */
#include "gameplay/skill/func/bullet/special/add_buff_on_stay.h"

#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/live.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/special_hit.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void AddBuffOnStay::OnCreate() {
    Base::OnCreate();
    region = RegionHandlers::Find(*this);
    hooks_.travel = Guarded(this, &AddBuffOnStay::OnTraval);
}

void AddBuffOnStay::OnEnable() {
    Base::OnEnable();
    hooks_.Attach(region, true);
}

void AddBuffOnStay::OnDisable() {
    // Detached before the base class is disabled, the reverse of the order in OnEnable.
    hooks_.Attach(region, false);
    Base::OnDisable();
}

void AddBuffOnStay::OnTraval(Platform::Ref<Platform::Collider2D> col) {
    Platform::Collider2D* collider = col.get();
    Skill::Bullet* owner = bullet.get();
    if (!collider || !owner || collider->entity().tag() != "Enemy") {
        return;
    }
    // Stored before the enemy is looked up, so it also records tagged colliders that are turned
    // away further down, while _enemy changes just for an enemy that passes the tests.
    enemyCol = col;
    ::Quorvel::Enemy::Live* enemy = collider->entity().GetComponent<::Quorvel::Enemy::Live>();
    if (!enemy) {
        auto* collector = collider->entity().GetComponent<::Quorvel::Enemy::Collector>();
        enemy = collector ? collector->enemy.get() : nullptr;
    }
    if (!enemy || !SpecialHit::IsAlive(*enemy) || SpecialHit::HasAnyBuff(*enemy, mutexBuffNames)) {
        return;
    }
    _enemy = Platform::Ref<::Quorvel::Enemy::Live>(enemy);
    // Rolled last, so visits to dead or blocked enemies use up no roll.
    if (chance.skip()) {
        return;
    }
    if (SpecialHit::AddBuff(*owner, *enemy, buffId)) {
        SpecialStats::ins().Note(SpecialFamily::Buff);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
