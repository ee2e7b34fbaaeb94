#pragma once

#include <glm/vec3.hpp>

#include "common/func/enum_funcs.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Func {

// Mirrors its object towards the hero every frame: on the selected axis the scale's sign
// becomes +1 when the hero's coordinate is greater than the object's, else -1 (negated with
// `reverse`). Needs the hub with its hero when created.
class FacingToPlayer : public Platform::Component {
  public:
    // Mirror the result (settings).
    bool reverse = false;
    // The axis compared and mirrored (its `sub`, settings).
    Common::Func::EnumFuncs<Common::Func::ENUM_ASIX> asixFuncs;
    // The last side, +1 or -1.
    int sign = 1;
    // The hero, taken from the hub when created.
    Platform::Ref<Platform::Entity> player;
    // The scale written every frame; the object's own when created.
    glm::vec3 localScale{1};

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;

  private:
    void Face(int axis);
};

// Mirrors its object's x scale to the hero's facing (Env::characterFacing) each time it is
// enabled; it does not follow later changes. Needs the hub when enabled.
class SyncWithCharacterFacing : public Platform::Component {
  public:
    Platform::Ref<Env> env;
    // The scale written.
    glm::vec3 scale{1};

    void OnEnable() override;
};

}  // namespace Quorvel::Func
