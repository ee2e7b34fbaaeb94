#pragma once

#include "gameplay/skill/func/bullet/special/item_model_drop.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// One item `itemId` where the bullet is at its `recount`-th recovery, counted on this bullet
// object over all its pooled uses; the object drops at most once in its life.
class BulletRecoverCountDropItem : public ItemModelDrop {
  public:
    int recount = 0;
    int itemId = 0;
    // Recoveries counted and whether the drop was made; reset only when the component is
    // created.
    int count = 0;
    bool dropFlag = false;

    void OnCreate() override;
    void OnBulletRecover() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
