#pragma once

#include "common/collections/map.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/delegate.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Stuns what it hits: a living enemy of type noob gets the swim buff (20008) for `noobTime`
// seconds, one of type lowboss or finalboss for `eliteTime` seconds (stack cap 0), and the
// bullet's add-buff event is fired. Other monster types get nothing.
class Swim : public Base {
  public:
    // Seconds.
    float noobTime = 2;
    float eliteTime = 0.2f;
    // Monster type (cfg::monsterType) to the duration getter, made when created.
    Common::Collections::Map<int, Platform::Function<float()>> timeFuncs;

    void OnCreate() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
