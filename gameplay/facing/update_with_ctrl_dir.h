#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel::Player {
class Controller;
}

namespace Quorvel::Func {

// Turns its object with the hero's input every frame: the angle from the up vector to the
// controller's direction (counter-clockwise degrees in (0, 360]) plus `Offset` goes into the
// selected axis of the local rotation. While the input is released the object keeps its last
// angle. Takes the hub's controller when created.
class UpdateWithCtrlDir : public Platform::Component {
  public:
    enum class ENUM_ASIX { X = 0, Y = 1, Z = 2 };

    // The rotation axis written (settings).
    ENUM_ASIX asix = ENUM_ASIX::Z;
    // Degrees added to the angle.
    float Offset = 0;
    // The hub's controller; none without a hub.
    Platform::Ref<Player::Controller> Ctrl;
    // The local Euler angles written, degrees; the object's own when created.
    glm::vec3 Angle{0};
    // Writes the angle into the axis of `asix`; set when created.
    Platform::Function<void()> UpdateFunc;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;

  private:
    void WriteAngle(int axis);
};

}  // namespace Quorvel::Func
