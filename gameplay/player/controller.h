#pragma once

#include <glm/vec2.hpp>

#include "common/func/keyboard_dir_controller.h"
#include "common/joystick/joystick.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Player {

// The hero's input: the on-screen joystick and the direction keys merged into one direction
// and one speed rate. The battle hub holds it as `controller`.
class Controller : public Platform::Component {
  public:
    // A direction counts as zero below this squared length.
    static constexpr float kZeroSqrLength = 1e-10f;

    // The keyboard direction and the joystick (settings); a missing one reads as idle.
    Platform::Ref<Common::Func::KeyboardDirController> keyDirCtrl;
    Platform::Ref<Joystick> joystickCtrl;

    // The joystick's direction, normalised, while it is not zero; otherwise the keyboard's
    // direction as it is.
    QUORVEL_PROPERTY glm::vec2 ControlDir() const;
    // 1 while a key direction is held; otherwise the joystick's speed rate (1 without one).
    QUORVEL_PROPERTY float SpeedRate() const;

    // Whether `dir` counts as no direction.
    static bool IsZero(glm::vec2 dir);

  private:
    glm::vec2 KeyDirection() const;
};

}  // namespace Quorvel::Player
