/*
 * Shared counting step of the bounce specials, with the count kept by the caller.
 */
#include "gameplay/skill/func/bullet/special/bounce_limit.h"

#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void AddLimitedBounce(Bullet::Bounce& bounce, int& bounceCount, int addLimit, int addBounce) {
    // Counted before the comparison, so the first hit is number 1 and an addLimit of 0 grants
    // nothing.
    bounceCount = Platform::WrapAdd(bounceCount, 1);
    if (bounceCount <= addLimit) {
        bounce.AddBounce(addBounce);
        SpecialStats::ins().Note(SpecialFamily::Damage);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
