#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/asset_handle.h"
#include "platform/assets/text_asset.h"
#include "platform/core/world.h"
#include "platform/input/key_code.h"

namespace Quorvel::App {

// Key presses and releases at given frames, played into the world's input source so that a
// headless run can walk the hero. The script is the catalogue's text asset "ScriptedInput"
// (none: nothing is played), one event a line: `<frame> press|release <KeyCode name>`, with
// `#` starting a comment. Frames count the world's ticks from the start of the run.
class ScriptedInput {
  public:
    static constexpr const char* kKey = "ScriptedInput";

    struct KeyEvent {
        int64_t frame = 0;
        bool press = true;
        Platform::KeyCode key = Platform::KeyCode::None;
    };

    // Parses a script; a line that cannot be read is logged with its number and skipped.
    static std::vector<KeyEvent> Parse(const std::string& text);

    // Starts loading the script of the world's content folder, when its catalogue has one.
    explicit ScriptedInput(Platform::World& world);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Call before each tick: queues the events of the coming frame (and of frames the load
    // made it miss).
    void Feed();

  private:
    Platform::World& world_;
    Platform::AssetHandle<Platform::TextAsset> handle_;
    std::vector<KeyEvent> events_;
    bool parsed_ = false;
    size_t next_ = 0;
};

}  // namespace Quorvel::App
