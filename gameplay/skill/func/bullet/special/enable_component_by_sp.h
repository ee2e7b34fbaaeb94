#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Shows a part of the bullet once a special mechanism is on it: at each init, when the
// bullet's `specialsFlags` holds `spType`, activates `go`. It never deactivates it.
class EnableComponentBySp : public Base {
  public:
    // The part shown (settings).
    Platform::Ref<Platform::Entity> go;
    // The mechanism (a cfg::SpecialModelType) that shows it.
    int spType = 0;

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
