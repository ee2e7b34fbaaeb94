#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/key_code.h"

namespace Common::Func {

// Turns the held direction keys (WASD and the arrows) into a unit direction.
class KeyboardDirController : public Platform::Component {
  public:
    // Each read key's direction: W and Up (0, 1), A and Left (-1, 0), S and Down (0, -1),
    // D and Right (1, 0).
    static const std::map<Platform::KeyCode, glm::vec2> keyDirs;
    // The keys read, in this order: W, A, S, D, Up, Down, Left, Right.
    static const std::vector<Platform::KeyCode> readKeys;

    // The keys held now, with their directions.
    std::map<Platform::KeyCode, glm::vec2> curKeyDirs;
    // The sum of the held directions, normalised; zero when they cancel out or none is held.
    glm::vec2 direction{0};

    // Makes sure the world has an input source before its first input phase.
    void OnCreate() override;
    // In each frame with key events: walks readKeys from the last to the first; a key that
    // went down and is held is stored, one that went up (a tap within the frame included) is
    // removed; direction follows each change.
    void OnUpdate(float deltaTime) override;

  private:
    void UpdateDirection();
};

}  // namespace Common::Func
