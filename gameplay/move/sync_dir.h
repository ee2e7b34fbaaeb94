#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/func/enum_funcs.h"
#include "platform/core/component.h"

namespace GamePlay::Func {

// The base of the components that turn their object to face the direction of a sibling mover:
// the heading goes into one selected Euler axis of `angle`, which becomes the local Euler angles.
class SyncDir : public Platform::Component {
  public:
    // Degrees added to the heading (settings).
    float offset = 0;
    // Which Euler angle receives the heading; its axis is chosen in the settings.
    Common::Func::EnumFuncs<Common::Func::ENUM_ASIX> asixFuncs;
    // The local Euler angles written; the settings give the start value.
    glm::vec3 angle{0};

    void OnCreate() override;

  protected:
    // Writes the direction angle of `direction` + offset into the selected axis of `angle`,
    // then sets the local Euler angles to `angle`.
    void Face(const glm::vec2& direction);

  private:
    float heading_ = 0;  // what the axis actions write
};

}  // namespace GamePlay::Func
