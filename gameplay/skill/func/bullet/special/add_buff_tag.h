#pragma once

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Buff {
class BuffTarget;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// At each start of the bullet, adds one count of buff `buffId` (BuffTarget::AddTag) to the
// bullet's own buff holder. A bullet without one logs when the component is created and gets
// nothing.
class AddBuffTag : public Base {
  public:
    int buffId = 0;
    // The BuffTarget of the bullet's object, found when created.
    Platform::Ref<Buff::BuffTarget> buffTarget;

    void OnCreate() override;
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
