/*
 * Counts a bullet's killing hits in the battle and drops an item where the bullet is, through
 * CountAndDrop.
 */
#include "gameplay/skill/func/bullet/special/kill_count_drop_item.h"

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* KillCountDropItem::counter() const {
    return BattleCounter();
}

void KillCountDropItem::OnBulletTrigger(Platform::Collider2D&) {
    Skill::Bullet* owner = bullet.get();
    // `asset` comes first: while the model has no entry, kills do not advance the count either.
    if (asset && owner && owner->IsKillEnemy(true)) {
        CountAndDrop(countKey, recount, itemId, PositionOf(*this));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
