#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/frame_system.h"
#include "platform/input/key_code.h"

namespace Platform {

class World;

// One pointer (finger or mouse) event: where, in screen pixels from the bottom-left corner.
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    glm::vec2 position{0};
};

// The headless input of one World (`world.GetSystem<InputSource>()`): the runner or a test
// scripts key presses, pointer events and a stick value at any time, and the World takes a
// snapshot of them in its input phase (step 3 of a tick). Reads describe the last snapshot
// until the next one. Main thread only.
class InputSource : public FrameSystem {
  public:
    // The current world's input source; nullptr without a world.
    static InputSource* current();

    // Queued for the next snapshot, in call order.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // A press and a release in the same frame: the key reads as down and up this frame and is
    // not held afterwards.
    void TapKey(KeyCode key);
    void PointerDown(int pointerId, glm::vec2 screenPosition);
    void PointerMove(int pointerId, glm::vec2 screenPosition);
    void PointerUp(int pointerId, glm::vec2 screenPosition);
    // The stick value (each axis -1 to 1) that reads from the next snapshot on; non-finite
    // axes read as 0 and the rest is clamped.
    void SetStick(glm::vec2 value);

    // Whether the key is held after this frame's events.
    bool GetKey(KeyCode key) const { return Has(key, kHeld); }
    // Whether the key went down (or up) during this frame, even if it came back up (or down).
    bool GetKeyDown(KeyCode key) const { return Has(key, kDown); }
    bool GetKeyUp(KeyCode key) const { return Has(key, kUp); }
    // Whether any key went down or up this frame.
    bool anyKeyEvent() const { return anyKeyEvent_; }
    // This frame's pointer events, in the order they were scripted.
    const std::vector<PointerInput>& pointerEvents() const { return pointerEvents_; }
    // Where the last pointer event of any frame so far was, screen pixels.
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    glm::vec2 stick() const { return stick_; }

    // Runs `listener` after every snapshot, in the input phase (the UI event system).
    void AddSnapshotListener(std::function<void()> listener);

    void Input() override;

  private:
    static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4;
    struct KeyEvent {
        KeyCode key;
        bool press;
    };

    bool Has(KeyCode key, uint8_t flag) const;
    void Queue(PointerInput::Kind kind, int pointerId, glm::vec2 position);

    std::array<uint8_t, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerInput> queuedPointers_;
    std::vector<PointerInput> pointerEvents_;
    std::vector<std::function<void()>> listeners_;
    glm::vec2 pointerPosition_{0};
    glm::vec2 queuedStick_{0};
    glm::vec2 stick_{0};
    bool anyKeyEvent_ = false;
};

}  // namespace Platform
