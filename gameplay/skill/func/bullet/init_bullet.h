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

// The components that start a bullet no emitter made (one placed in a scene or template) each
// time it is enabled, with the emitter registered in Env.emitters under `emitterId` (none when
// the id is missing; such a bullet ignores contacts and reads every attribute as 0). They
// differ in when they look the emitter up.
namespace Quorvel::Skill::Func::Bullet {

// Looks the bullet and the emitter up at every enabling.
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

// Looks the bullet and the emitter up once, when created.
class InitOnEnable : public Platform::Component {
  public:
    int emitterId = 0;
    Platform::Ref<Skill::Bullet> bullet;
    Platform::Ref<Skill::Emitter> emitter;
    Platform::Ref<Env> env;

    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
