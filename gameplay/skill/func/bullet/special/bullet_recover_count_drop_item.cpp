/*
 * Counts the bullet's recoveries and drops the item once the threshold is reached.
 */
#include "gameplay/skill/func/bullet/special/bullet_recover_count_drop_item.h"

#include "gameplay/skill/func/bullet/special/special_support.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void BulletRecoverCountDropItem::OnCreate() {
    ItemModelDrop::OnCreate();
    count = 0;
    dropFlag = false;
}

void BulletRecoverCountDropItem::OnBulletRecover() {
    // Without an asset the recovery is not even counted.
    if (dropFlag || !asset) {
        return;
    }
    count = Platform::WrapAdd(count, 1);
    // With recount 3 the third recovery drops; 0 or 1 drops at the first.
    if (count >= recount) {
        dropFlag = true;
        DropItemAndNote(itemId, PositionOf(*this));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
