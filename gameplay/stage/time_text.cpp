/*
 * Shows a count of seconds as minutes and seconds on the label of its own object, rewritten
 * whenever the hub's SecondAlert fires.
 */
#include "gameplay/stage/time_text.h"

#include <fmt/format.h>

#include <cstdint>

#include "gameplay/hub/env.h"
#include "platform/core/entity.h"

namespace Quorvel::UI {
namespace {

// A whole number with at least two digits, the sign in front ("-05").
std::string TwoDigits(int64_t value) {
    // In fmt the width includes the sign, so "{:02}" would turn -5 into "-5"; the sign is written
    // separately.
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

}  // namespace

// Minutes are not split into hours: 3725 gives "62:05".
std::string TimeText::Format(int second) {
    return TwoDigits(second / 60) + ":" + TwoDigits(second % 60);
}

void TimeText::OnCreate() {
    TextTime = Platform::Ref<Platform::UI::Label>(entity().GetComponent<Platform::UI::Label>());
    Env* hub = Env::ins();
    if (!hub) {
        return;
    }
    env_ = Platform::Ref<Env>(hub);
    onSecond_ = [this](int second) {
        if (Platform::UI::Label* text = TextTime.get()) {
            text->text = Format(second);
        }
    };
    hub->gameEvent.SecondAlert.AddListener(onSecond_);
}

void TimeText::OnDestroy() {
    if (Env* hub = env_.get()) {
        hub->gameEvent.SecondAlert.RemoveListener(onSecond_);
    }
}

}  // namespace Quorvel::UI
