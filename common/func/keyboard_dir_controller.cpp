/*
 * Tracks which direction keys are down and derives one movement vector from them. Each update
 * applies the frame's key presses and releases to the held set, and each change to that set
 * recomputes the vector. Frames without key events leave both as they were.
 */
#include "common/func/keyboard_dir_controller.h"

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/input/input_source.h"

namespace Common::Func {

using Platform::KeyCode;

const std::map<KeyCode, glm::vec2> KeyboardDirController::keyDirs = {
    {KeyCode::W, {0, 1}},          {KeyCode::UpArrow, {0, 1}},    {KeyCode::A, {-1, 0}},
    {KeyCode::LeftArrow, {-1, 0}}, {KeyCode::S, {0, -1}},         {KeyCode::DownArrow, {0, -1}},
    {KeyCode::D, {1, 0}},          {KeyCode::RightArrow, {1, 0}},
};

const std::vector<KeyCode> KeyboardDirController::readKeys = {
    KeyCode::W,       KeyCode::A,         KeyCode::S,         KeyCode::D,
    KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
};

void KeyboardDirController::OnCreate() {
    world().GetSystem<Platform::InputSource>();
}

void KeyboardDirController::OnUpdate(float) {
    const auto& input = world().GetSystem<Platform::InputSource>();
    if (!input.anyKeyEvent()) {
        return;
    }
    for (auto it = readKeys.rbegin(); it != readKeys.rend(); ++it) {
        KeyCode key = *it;
        // A key pressed and released within the frame reads as down and up: it is released.
        if (input.GetKeyDown(key) && input.GetKey(key)) {
            curKeyDirs[key] = keyDirs.at(key);
            UpdateDirection();
        } else if (input.GetKeyUp(key) && curKeyDirs.erase(key) > 0) {
            UpdateDirection();
        }
    }
}

void KeyboardDirController::UpdateDirection() {
    glm::vec2 sum{0};
    for (const auto& [key, dir] : curKeyDirs) {
        sum += dir;
    }
    // Normalising a zero vector would divide by zero, so cancelling keys such as W and S give zero
    // directly. W with D sums to (1, 1) and becomes about (0.707, 0.707); W with Up sums to (0, 2)
    // and becomes (0, 1).
    direction = glm::dot(sum, sum) > 0 ? glm::normalize(sum) : glm::vec2{0};
}

}  // namespace Common::Func
