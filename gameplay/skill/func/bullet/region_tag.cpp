/*
 * Keeps a buff tag in step with region membership. Creation resolves the buff's name and
 * subscribes two handlers to the region; each handler turns the collider it gets into an enemy
 * through EnemyOf, then adds or ends the tag on that enemy's buff holder. The subscription lasts
 * from creation to destruction, whether or not the component is enabled.
 */
#include "gameplay/skill/func/bullet/region_tag.h"

#include <stdexcept>

#include "gameplay/buff/buff_data.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/live.h"
#include "platform/core/entity.h"
#include "platform/core/guarded.h"

namespace Quorvel::Skill::Func::Bullet {

void RegionTag::OnCreate() {
    Base::OnCreate();
    const Data::BuffData::Data* buff = Data::BuffData::Find(buffId);
    // The check comes before the handlers are added, so a failed creation leaves no subscription
    // on the region.
    if (!buff) {
        throw std::logic_error("RegionTag: buff " + std::to_string(buffId) +
                               " is not in BuffData.cfgs; the script layer must fill the buff "
                               "catalogue before such bullets are made");
    }
    buffName = buff->buffName;
    region = Platform::Ref<GamePlay::Func::Region>(entity().GetComponent<GamePlay::Func::Region>());
    // Both delegates are kept in fields because OnDestroy has to pass Remove the same ones that
    // were added.
    enter_ = Platform::Guarded(this, &RegionTag::OnEnterRegion);
    leave_ = Platform::Guarded(this, &RegionTag::OnLeaveRegion);
    if (GamePlay::Func::Region* area = region.get()) {
        area->OnEnterRegion.Add(enter_);
        area->OnLeaveRegion.Add(leave_);
    }
}

void RegionTag::OnDestroy() {
    if (GamePlay::Func::Region* area = region.get()) {
        area->OnEnterRegion.Remove(enter_);
        area->OnLeaveRegion.Remove(leave_);
    }
    Base::OnDestroy();
}

::Quorvel::Enemy::Live* RegionTag::EnemyOf(const Platform::Ref<Platform::Collider2D>& col) {
    Platform::Collider2D* collider = col.get();
    if (!collider) {
        return nullptr;
    }
    _enemy = Platform::Ref<::Quorvel::Enemy::Live>(
        collider->entity().GetComponent<::Quorvel::Enemy::Live>());
    // A Live on the collider's own object wins; the collector is looked up just when there is
    // none, so enemyCol can still hold one from an earlier collider. With neither, _enemy is empty
    // and the result is null.
    if (!_enemy) {
        enemyCol = Platform::Ref<::Quorvel::Enemy::Collector>(
            collider->entity().GetComponent<::Quorvel::Enemy::Collector>());
        if (::Quorvel::Enemy::Collector* collector = enemyCol.get()) {
            _enemy = collector->enemy;
        }
    }
    return _enemy.get();
}

void RegionTag::OnEnterRegion(Platform::Ref<Platform::Collider2D> col) {
    ::Quorvel::Enemy::Live* enemy = EnemyOf(col);
    if (Buff::BuffTarget* target = enemy ? enemy->buffTarget.get() : nullptr) {
        target->AddTag(buffId);
    }
}

void RegionTag::OnLeaveRegion(Platform::Ref<Platform::Collider2D> col) {
    ::Quorvel::Enemy::Live* enemy = EnemyOf(col);
    if (Buff::BuffTarget* target = enemy ? enemy->buffTarget.get() : nullptr) {
        // Adding takes the id but ending takes the name, which is why OnCreate must have filled
        // buffName first.
        target->EndTag(buffName);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
