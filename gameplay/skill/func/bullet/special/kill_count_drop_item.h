#pragma once

#include <string>

#include "common/func/counter.h"
#include "gameplay/skill/func/bullet/special/item_model_drop.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Every `recount` killing hits of the bullets that carry it in the battle (counted under
// `countKey`), one item `itemId` drops where the bullet is.
class KillCountDropItem : public ItemModelDrop {
  public:
    std::string countKey;
    int recount = 0;
    int itemId = 0;

    // The battle counter (Env.counter); nothing outside a battle.
    Common::Func::Counter<std::string>* counter() const;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
