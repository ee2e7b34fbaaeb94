#pragma once

#include "gameplay/skill/func/bullet/bounce.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// One more qualifying hit of a bounce special: counts it in `bounceCount` and, while the count
// is at most `addLimit`, gives `bounce` `addBounce` more bounces (noted as the special's action).
void AddLimitedBounce(Bullet::Bounce& bounce, int& bounceCount, int addLimit, int addBounce);

}  // namespace Quorvel::Skill::Func::Bullet::Special
