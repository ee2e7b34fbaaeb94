#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Heals the hero at every start of the bullet: `recover` points when `nType` is num (0),
// `recover` percent for any other number type.
class AddHpOnDropBullet : public Base {
  public:
    // A cfg::NumberType.
    int nType = 0;
    int recover = 0;

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
