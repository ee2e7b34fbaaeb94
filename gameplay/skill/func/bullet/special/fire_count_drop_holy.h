#pragma once

#include <string>

#include "common/func/counter.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A holy item every `recount` starts of the bullets that carry it (counted under `countKey`),
// at most `limit` in the battle (counted under `countKey` + "_limit"): at a random place with
// `isRandPos`, else where the bullet is.
class FireCountDropHoly : public Base {
  public:
    std::string countKey;
    int limit = 0;
    int recount = 0;
    bool isRandPos = false;

    // The battle counter (Env.counter); nothing outside a battle.
    Common::Func::Counter<std::string>* counter() const;

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
