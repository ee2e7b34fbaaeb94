/*
 * Turns a text script into key events sorted by frame and plays them into the world's input
 * source. The constructor only starts the load; Feed polls the handle, parses once when it is
 * done, and from then on walks the sorted events with a cursor that never moves back, so each
 * event is queued once.
 */
#include "app/scripted_input.h"

#include <algorithm>
#include <sstream>

#include "platform/assets/asset_loader.h"
#include "platform/core/log.h"
#include "platform/input/input_source.h"
#include "platform/reflect/process_registry.h"
#include "platform/reflect/registry.h"

namespace Quorvel::App {
namespace {

// A key by its enumerator's name ("W", "LeftArrow"); None for a name that is no key.
Platform::KeyCode KeyByName(const std::string& name) {
    const Platform::Reflect::TypeInfo* type =
        Platform::Reflect::ProcessRegistry().Find("Platform::KeyCode");
    const Platform::Reflect::EnumMember* member = type ? type->FindEnumMember(name) : nullptr;
    return member ? static_cast<Platform::KeyCode>(member->value) : Platform::KeyCode::None;
}

}  // namespace

std::vector<ScriptedInput::KeyEvent> ScriptedInput::Parse(const std::string& text) {
    std::vector<KeyEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string action, keyName, extra;
        KeyEvent event;
        if (!(words >> event.frame)) {
            // Blank and comment-only lines are skipped silently; '\r' counts as blank so that CRLF
            // scripts give no warnings.
            if (line.find_first_not_of(" \t\r") != std::string::npos) {
                Platform::Log::WarningF("scripted input: line {}: expected a frame number", number);
            }
            continue;
        }
        words >> action >> keyName;
        event.key = KeyByName(keyName);
        // The last test reads one word too many on purpose: "5 press W now" is rejected.
        if ((action != "press" && action != "release") || event.key == Platform::KeyCode::None ||
            event.frame < 0 || (words >> extra)) {
            Platform::Log::WarningF(
                "scripted input: line {}: expected '<frame> press|release <key>', skipped", number);
            continue;
        }
        event.press = action == "press";
        events.push_back(event);
    }
    // Feed stops at the first later frame, so order matters; the stable sort keeps script order
    // within a frame, such as a press before its release.
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return events;
}

ScriptedInput::ScriptedInput(Platform::World& world) : world_(world) {
    auto& loader = world.GetSystem<Platform::AssetLoader>();
    const Platform::Catalog* catalog = loader.catalog();
    if (catalog && catalog->Find(kKey)) {
        handle_ = loader.LoadAsset<Platform::TextAsset>(kKey);
    }
}

ScriptedInput::~ScriptedInput() {
    handle_.Release();
}

void ScriptedInput::Feed() {
    if (!parsed_) {
        if (!handle_.isDone()) {
            return;
        }
        // Set before the result is checked, so a failed load is logged once and not retried.
        parsed_ = true;
        if (const Platform::TextAsset* script = handle_.result()) {
            events_ = Parse(script->text());
        } else {
            Platform::Log::WarningF("scripted input: {} did not load: {}", kKey, handle_.error());
        }
    }
    // The input phase of the coming tick takes what is queued now.
    int64_t coming = world_.time().frameCount() + 1;
    auto& input = world_.GetSystem<Platform::InputSource>();
    // With frameCount 41, coming is 42: pending events of frames 40 and 42 are queued now, one of
    // 43 waits.
    for (; next_ < events_.size() && events_[next_].frame <= coming; ++next_) {
        if (events_[next_].press) {
            input.PressKey(events_[next_].key);
        } else {
            input.ReleaseKey(events_[next_].key);
        }
    }
}

}  // namespace Quorvel::App
