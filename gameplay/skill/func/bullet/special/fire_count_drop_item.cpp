/*
 * Counts a bullet toward an item drop when it is recovered, not when it starts, using its position
 * at that moment; with an empty `asset` the recovery is not passed on.
 */
#include "gameplay/skill/func/bullet/special/fire_count_drop_item.h"

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Common::Func::Counter<std::string>* FireCountDropItem::counter() const {
    return BattleCounter();
}

void FireCountDropItem::OnBulletRecover() {
    if (asset) {
        CountAndDrop(countKey, recount, itemId, PositionOf(*this));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
