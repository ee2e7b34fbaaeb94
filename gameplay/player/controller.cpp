/*
 * Merges two input sources with opposite priorities: the joystick wins for the direction, the keys
 * win for the speed rate. With both in use, the hero follows the stick at rate 1.
 */
#include "gameplay/player/controller.h"

#include <glm/geometric.hpp>

#include "common/func/keyboard_dir_controller.h"
#include "common/joystick/joystick.h"

namespace Quorvel::Player {

// Compares squared lengths, which spares a square root; the limit corresponds to a length of
// 0.00001.
bool Controller::IsZero(glm::vec2 dir) {
    return glm::dot(dir, dir) < kZeroSqrLength;
}

glm::vec2 Controller::KeyDirection() const {
    const Common::Func::KeyboardDirController* keys = keyDirCtrl.get();
    return keys ? keys->direction : glm::vec2(0);
}

glm::vec2 Controller::ControlDir() const {
    if (const Joystick* stick = joystickCtrl.get()) {
        glm::vec2 dir = stick->Direction();
        // Tested first because normalising a zero vector would divide by zero.
        if (!IsZero(dir)) {
            return glm::normalize(dir);
        }
    }
    return KeyDirection();
}

float Controller::SpeedRate() const {
    if (!IsZero(KeyDirection())) {
        return 1;
    }
    const Joystick* stick = joystickCtrl.get();
    return stick ? stick->SpeedRate() : 1;
}

}  // namespace Quorvel::Player
