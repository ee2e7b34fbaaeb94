#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Restarts a part of the bullet at each init: deactivates `go`, then activates it again
// `delay` seconds of game time later. The pending activation is cancelled when the component
// is disabled, so a bullet back in its pool activates nothing.
class EnableComponent : public Base {
  public:
    // The part restarted (settings).
    Platform::Ref<Platform::Entity> go;
    // Seconds of game time until `go` is active again.
    float delay = 0;

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
