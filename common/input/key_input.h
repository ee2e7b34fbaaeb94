#pragma once

#include <cstdint>
#include <vector>

#include "common/event/plain_event.h"
#include "platform/core/component.h"
#include "platform/input/key_code.h"

namespace Common::Input {

// Settings for a key listener: which keys, on press or release, and the event scripts
// subscribe to. It reads no input itself; its subscribers are dropped when it is destroyed.
class KeyInput : public Platform::Component {
  public:
    enum class Mode : int32_t { Down = 0, Up = 1 };

    Mode mode = Mode::Down;
    std::vector<Platform::KeyCode> readKeys;
    Event::Event<> OnInput;

    void OnDestroy() override;
};

}  // namespace Common::Input
