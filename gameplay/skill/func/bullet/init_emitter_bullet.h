#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}
namespace Quorvel::Skill {
class Bullet;
class Emitter;
}  // namespace Quorvel::Skill

namespace Quorvel::Skill::Func::Bullet {

// Starts a bullet that no emitter made (placed in a scene or template) each time it is
// enabled, with the emitter registered under `emitterId` at that moment (none when missing).
class InitEmitterBullet : public Platform::Component {
  public:
    int emitterId = 0;
    Platform::Ref<Skill::Bullet> bullet;
    Platform::Ref<Skill::Emitter> emitter;
    Platform::Ref<Env> env;

    // Starts the bullet again with the same emitter, re-reading every attribute.
    void refreshBulletAttr();

    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
