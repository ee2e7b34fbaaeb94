#pragma once

#include <vector>

#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Disables the components of `offList`, last to first, when the bullet ends.
class DisableOnRecover : public Base {
  public:
    std::vector<Platform::Ref<Platform::Component>> offList;

    void OnBulletRecover() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
