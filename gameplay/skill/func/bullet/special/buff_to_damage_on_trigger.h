#pragma once

#include <string>

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A hit on a living enemy that holds buff `buffName` deals extra damage, counted in the hit's
// damage total: `extDamage` when `numType` is num (0), else `extDamage` percent of the hit's
// damage total so far (what the components before this one dealt), in whole numbers.
class BuffToDamageOnTrigger : public Base {
  public:
    std::string buffName;
    int extDamage = 0;
    // A cfg::NumberType: num 0 flat, any other value percent.
    int numType = 0;

    // The extra damage for a hit total of `hitDamage`: `extDamage` for num, else
    // hitDamage x extDamage / 100 in 32-bit integers, cut toward zero.
    static int Amount(int numType, int extDamage, int hitDamage);

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
