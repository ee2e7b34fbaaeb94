/*
 * Collects scripted input in queues and turns it into one readable snapshot per Input call. Key
 * events fold into flag bits per key, pointer events are handed over as a list, and the latest
 * stick value is copied. Getters read the snapshot, so queued input stays invisible until the next
 * Input call.
 */
#include "platform/input/input_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace Platform {
namespace {

// Keys outside the enum's range share slot 0, which Has reports as unset and Input clears after
// applying the events.
size_t IndexOf(KeyCode key) {
    auto index = static_cast<size_t>(key);
    return index < static_cast<size_t>(KeyCode::Count) ? index : 0;
}

float StickAxis(float value) {
    // The finite test comes before the clamp, so infinity reads as 0 rather than 1.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

InputSource* InputSource::current() {
    World* world = World::Current();
    return world ? &world->GetSystem<InputSource>() : nullptr;
}

void InputSource::PressKey(KeyCode key) {
    queuedKeys_.push_back({key, true});
}

void InputSource::ReleaseKey(KeyCode key) {
    queuedKeys_.push_back({key, false});
}

void InputSource::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void InputSource::Queue(PointerInput::Kind kind, int pointerId, glm::vec2 position) {
    queuedPointers_.push_back({kind, pointerId, position});
}

void InputSource::PointerDown(int pointerId, glm::vec2 screenPosition) {
    Queue(PointerInput::Kind::Down, pointerId, screenPosition);
}

void InputSource::PointerMove(int pointerId, glm::vec2 screenPosition) {
    Queue(PointerInput::Kind::Move, pointerId, screenPosition);
}

void InputSource::PointerUp(int pointerId, glm::vec2 screenPosition) {
    Queue(PointerInput::Kind::Up, pointerId, screenPosition);
}

void InputSource::SetStick(glm::vec2 value) {
    queuedStick_ = {StickAxis(value.x), StickAxis(value.y)};
}

bool InputSource::Has(KeyCode key, uint8_t flag) const {
    size_t index = IndexOf(key);
    return index != 0 && (keys_[index] & flag) != 0;
}

void InputSource::AddSnapshotListener(std::function<void()> listener) {
    // An empty std::function would throw when Input calls it.
    if (listener) {
        listeners_.push_back(std::move(listener));
    }
}

void InputSource::Input() {
    for (uint8_t& state : keys_) {
        // Down and up last for one snapshot; held carries over.
        state &= kHeld;
    }
    anyKeyEvent_ = !queuedKeys_.empty();
    // Events apply in order, so a press and a release in one frame leave the key released.
    for (const KeyEvent& event : queuedKeys_) {
        uint8_t& state = keys_[IndexOf(event.key)];
        if (event.press) {
            if (!(state & kHeld)) {
                state |= kDown | kHeld;
            }
        } else if (state & kHeld) {
            // A tap from rest takes the state from 0 to 3 (down, held) and then to 6 (down, up);
            // the next snapshot masks it back to 0.
            state = static_cast<uint8_t>((state & ~kHeld) | kUp);
        }
    }
    keys_[0] = 0;
    queuedKeys_.clear();
    pointerEvents_ = std::move(queuedPointers_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    queuedPointers_.clear();
    if (!pointerEvents_.empty()) {
        pointerPosition_ = pointerEvents_.back().position;
    }
    // The queued stick is not reset, so its value persists until SetStick changes it.
    stick_ = queuedStick_;
    // Listeners run last and see the finished snapshot; input they queue waits for the next one.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]();
    }
}

}  // namespace Platform
