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

// Starts a bullet that no emitter made each time it is enabled, with the emitter that was
// registered under `emitterId` when the component was made (none when missing then).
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
