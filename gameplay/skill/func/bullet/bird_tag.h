#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Skill::Func::Bullet {

// Lists the object's bullet in Env.birds under `element` while enabled.
class BirdTag : public Platform::Component {
  public:
    // A cfg::ElementType.
    int element = 0;
    Platform::Ref<Env> env;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
