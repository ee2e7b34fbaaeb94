/*
 * Renders what the player would see as one line of text and prints it when it changes. HudLine
 * lets a running loading screen win over the battle; otherwise it joins the clock, the floating
 * numbers, the skill button and any unusual time scale. The helpers read these from live scene
 * objects and accept missing labels. HudPrinter looks only at every n-th frame and remembers the
 * last line it printed.
 */
#include "app/hud_readout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "gameplay/hub/env.h"
#include "gameplay/stage/flow_up_number.h"
#include "gameplay/stage/flow_up_number_item.h"
#include "gameplay/stage/loading_scene.h"
#include "gameplay/stage/skill_button.h"
#include "gameplay/stage/time_scale_controller.h"
#include "gameplay/stage/time_text.h"
#include "platform/core/world.h"

namespace Quorvel::App {
namespace {

constexpr std::string_view kSpriteTag = "<sprite=";

// The text as read: "<sprite=c>" gives c, other tags are left out.
std::string Readable(std::string_view text) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '<') {
            shown += text[at++];
            continue;
        }
        size_t end = text.find('>', at);
        // A '<' that is never closed is no tag, so the rest is shown as it stands.
        if (end == std::string_view::npos) {
            shown += text.substr(at);
            break;
        }
        std::string_view tag = text.substr(at, end + 1 - at);
        if (tag.starts_with(kSpriteTag)) {
            // The tag begins with the prefix and ends with '>', so the length cannot go below
            // zero. In "<sprite=6>" it is 10 - 8 - 1 = 1, which gives "6"; "<sprite=6><sprite=8>"
            // reads "68".
            shown += tag.substr(kSpriteTag.size(), tag.size() - kSpriteTag.size() - 1);
        }
        at = end + 1;
    }
    return shown;
}

bool PlaysCrit(const GamePlay::Func::FlowUpNumberItem& item) {
    const Platform::AnimationState* state = item.aniState.get();
    const Common::Animation::ClipPlayerByName* clips = item.ani.get();
    if (!state || !state->isPlaying || !clips) {
        return false;
    }
    auto crit = clips->dic.find("CritFlowUp");
    // The item counts as a crit only while the clip now playing is the one its dictionary holds
    // under "CritFlowUp".
    return crit != clips->dic.end() && crit->second == state->clip();
}

std::string Numbers(const Env& env) {
    const GamePlay::Func::FlowUpNumber* display = env.flowUpNumber.get();
    std::vector<std::string> shown;
    // A null display ends the loop at once, so it reads "none" just like a display with nothing
    // active.
    for (size_t i = 0; display && i < display->transform().childCount(); ++i) {
        Platform::Entity& child = display->transform().GetChild(i)->entity();
        auto* item = child.GetComponent<GamePlay::Func::FlowUpNumberItem>();
        const Platform::UI::Label* text = item ? item->Text.get() : nullptr;
        if (child.activeInHierarchy() && text) {
            shown.push_back(Readable(text->text) + (PlaysCrit(*item) ? " (crit)" : ""));
        }
    }
    return shown.empty() ? "none" : fmt::format("{}", fmt::join(shown, ", "));
}

std::string Clock(Platform::World& world) {
    // The first clock with a bound label decides; its empty text shows as dashes, and without such
    // a clock the result is empty.
    for (UI::TimeText* clock : world.FindObjectsOfType<UI::TimeText>()) {
        if (const Platform::UI::Label* text = clock->TextTime.get()) {
            return text->text.empty() ? "--:--" : text->text;
        }
    }
    return "";
}

// "skill 2 ready", "skill 2 cd 12.3" or "skill 2 on 3.9" for the first bound skill button shown;
// empty without one.
std::string SkillButton(Platform::World& world) {
    for (UI::ActiveSkillBtn* button : world.FindObjectsOfType<UI::ActiveSkillBtn>()) {
        if (!button->entity().activeInHierarchy()) {
            continue;
        }
        const UI::SkillCdText* cd = button->cdText.get();
        const UI::SkillDuringText* during = button->duringText.get();
        const Platform::UI::Label* cdLabel = cd ? cd->text.get() : nullptr;
        const Platform::UI::Label* duringLabel = during ? during->text.get() : nullptr;
        // The cooldown is tested first, so it wins if both labels hold text; an empty label means
        // that state is not running.
        if (cdLabel && !cdLabel->text.empty()) {
            return fmt::format(" | skill {} cd {}", button->id(), cdLabel->text);
        }
        if (duringLabel && !duringLabel->text.empty()) {
            return fmt::format(" | skill {} on {}", button->id(), duringLabel->text);
        }
        return fmt::format(" | skill {} ready", button->id());
    }
    return "";
}

}  // namespace

std::string HudLine(Platform::World& world) {
    if (const GamePlay::Func::LoadingScene* screen = GamePlay::Func::LoadingScene::ins();
        screen && screen->running()) {
        const Platform::UI::Label* tip = screen->textTips.get();
        // Clamping keeps the figure within 0 to 100 before rounding: 0.637 gives 64.
        int percent =
            static_cast<int>(std::lround(std::clamp(screen->uiprogress(), 0.0f, 1.0f) * 100));
        return fmt::format("loading {}% \"{}\"", percent, tip ? tip->text : "");
    }
    const Env* env = Env::ins();
    if (!env) {
        return "";
    }
    std::string line = fmt::format("clock {} | numbers {}", Clock(world), Numbers(*env));
    line += SkillButton(world);
    float scale = world.time().timeScale();
    // Paused is tested first, so a pause shows as such and not also as a time scale.
    if (GamePlay::Func::TimeScaleController::paused) {
        line += " | paused";
    } else if (scale != GamePlay::Func::TimeScaleController::originalTimeScale) {
        line += fmt::format(" | time scale {}", scale);
    }
    return line;
}

// At least 1, because Watch divides by it.
HudPrinter::HudPrinter(int64_t everyFrames) : everyFrames_(std::max<int64_t>(1, everyFrames)) {}

void HudPrinter::Watch(Platform::World& world, int64_t frame) {
    if (frame % everyFrames_ != 0) {
        return;
    }
    std::string line = HudLine(world);
    // An empty line does not replace last_, so a line that returns unchanged after a gap is not
    // printed again.
    if (line.empty() || line == last_) {
        return;
    }
    last_ = line;
    std::printf("hud: %s\n", line.c_str());
    // Flushed so that a reader of redirected output sees the line while the run goes on.
    std::fflush(stdout);
}

}  // namespace Quorvel::App
