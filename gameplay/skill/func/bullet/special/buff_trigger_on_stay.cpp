/*
 * Binds one method to both the enter and the travel callback of the region and decides at each
 * call from the enemy's current state. No visit is remembered, so an enemy that stays inside with
 * the buff gets the event again each time.
 */
#include "gameplay/skill/func/bullet/special/buff_trigger_on_stay.h"

#include "common/event/event_target.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/skill/func/bullet/special/named_events.h"
#include "gameplay/skill/func/bullet/special/region_hooks.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/entity.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Skill::Func::Bullet::Special {
void BuffTriggerOnStay::OnCreate() {
    Base::OnCreate();
    const auto visit = Guarded(this, &BuffTriggerOnStay::Visit);
    region = HookRegion(*this, {.enter = visit, .travel = visit});
}

void BuffTriggerOnStay::Visit(Platform::Ref<Platform::Collider2D> col) {
    Platform::Collider2D* collider = col.get();
    if (!HasTag(collider, kEnemyTag)) {
        return;
    }
    // Stored before the checks, so an enemy without the buff also replaces the last one, and a
    // tagged collider without a Live empties the field.
    _enemy = collider->entity().GetComponent<::Quorvel::Enemy::Live>();
    const ::Quorvel::Enemy::Live* enemy = _enemy.get();
    if (!enemy || enemy->isDead() || enemy->isDying()) {
        return;
    }
    const Buff::BuffTarget* buffs = enemy->buffTarget.get();
    Common::Event::EventTarget* target = enemy->eventTarget.get();
    if (!buffs || !buffs->HasBuff(buffName) || !target) {
        return;
    }
    SpecialStats::ins().Note(SpecialFamily::Event);
    target->Trigger(std::string(enemyEventName));
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
