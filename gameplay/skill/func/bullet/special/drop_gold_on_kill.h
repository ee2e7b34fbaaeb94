#pragma once

#include <memory>
#include <string>

#include "common/func/chance.h"
#include "common/func/counter.h"
#include "gameplay/hub/res.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/assets/asset_reference.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Gold on kills: while the battle count of `countKey` is below `limit`, a killing hit (of an
// enemy that died holding `checkBuffName`, when that is set) that passes `chance` counts
// `countKey` and drops `num` gold (item 101) where the bullet is.
class DropGoldOnKill : public Base {
  public:
    static constexpr int kGoldItemId = 101;

    int num = 0;
    std::string countKey;
    int limit = 0;
    Common::Func::Chance chance;
    std::string checkBuffName;
    // The battle's resources and their item entry "bulk", found when the component is created;
    // without the entry nothing drops.
    Platform::Ref<Res> res;
    std::shared_ptr<Platform::AssetReference> asset;

    // The battle counter (Env.counter); nothing outside a battle.
    Common::Func::Counter<std::string>* counter() const;

    void OnCreate() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
