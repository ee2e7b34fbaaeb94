#pragma once

#include <string>

#include "common/animation/clip_player_by_name.h"
#include "gameplay/stage/clip_playback.h"
#include "platform/anim/animation_state.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/ui/label.h"

namespace GamePlay::Func {

// One pooled floating number: shows its text for one play of "FlowUp" (or "CritFlowUp"),
// then goes back to its pool.
class FlowUpNumberItem : public Platform::Component {
  public:
    // The number's text; set in the settings.
    Platform::Ref<Platform::UI::Label> Text;
    // The animation player on the same object, found when created.
    Platform::Ref<Common::Animation::ClipPlayerByName> ani;
    // The state of the clip playing.
    Platform::Ref<Platform::AnimationState> aniState;

    // Plays "CritFlowUp" when `crit`, else "FlowUp", from its start; its end returns the
    // number to its pool. Then writes `text` in `color`. A missing clip is logged and the
    // number stays up until it is recovered otherwise.
    void Show(const std::string& text, Platform::Color color, bool crit);

    void OnCreate() override;
    // Stops the player and drops the end reaction.
    void OnDestroy() override;

  private:
    detail::EndReaction end_;
};

// A floating label that is not pooled: shows its text for one play of "FlowUp", then hides.
class FlowUpNumberFixed : public Platform::Component {
  public:
    // The label; set in the settings.
    Platform::Ref<Platform::UI::Label> Text;
    // Plays "FlowUp"; set in the settings.
    Platform::Ref<Common::Animation::ClipPlayerByName> ani;
    // The state of the clip playing.
    Platform::Ref<Platform::AnimationState> aniState;

    // Stops the previous play, writes `text` in `color`, shows the text object and plays
    // "FlowUp" from its start; its end hides the text object.
    void Show(const std::string& text, Platform::Color color);

    void OnDestroy() override;

  private:
    detail::EndReaction end_;
};

}  // namespace GamePlay::Func
