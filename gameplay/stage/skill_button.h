#pragma once

#include <string>

#include "common/animation/clip_player_by_name.h"
#include "gameplay/stage/skill_listeners.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace Quorvel {
class Env;
class Res;
}  // namespace Quorvel
namespace Quorvel::Skill {
class SkillCd;
class SkillDuring;
}  // namespace Quorvel::Skill

namespace Quorvel::UI {

// The remaining cool-down of one active skill, in seconds with one decimal ("3.2"); empty
// while the skill is not cooling. Takes its countdown from `Env.activeSkill` and the label on
// its own object when created; without them it stays unbound.
class SkillCdText : public Platform::Component {
  public:
    int _id = 0;
    Platform::Ref<Env> env;
    Platform::Ref<Skill::SkillCd> skillCd;
    Platform::Ref<Platform::UI::Label> text;

    // The skill shown; setting it moves the listeners to the new id and empties the text.
    int id() const { return _id; }
    void setId(int value);

    // Seconds in the "0.0" format, half away from zero ("3.2" for 3.21).
    static std::string Format(float seconds);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    SkillListeners listeners_;
    Platform::Function<void(float)> onProgress_;
    Platform::Function<void()> onEnd_;
};

// The remaining duration of one active skill, as SkillCdText shows the cool-down; emptied when a
// duration starts and when it ends.
class SkillDuringText : public Platform::Component {
  public:
    int _id = 0;
    Platform::Ref<Env> env;
    Platform::Ref<Skill::SkillDuring> skillDuring;
    Platform::Ref<Platform::UI::Label> text;

    // The skill shown; setting it moves the listeners to the new id and empties the text.
    int id() const { return _id; }
    void setId(int value);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    SkillListeners listeners_;
    Platform::Function<void(float)> onProgress_;
    Platform::Function<void()> onClear_;
};

// The HUD's active-skill button: casts its skill on click, goes non-interactive while the skill
// cools and interactive again with a flash; for a skill with a duration, shows the cancel
// button and the "onActive" clip from the click to the duration's end. Unbound until the
// script layer sets `id`.
class ActiveSkillBtn : public Platform::Component {
  public:
    int _id = 0;
    // Settings.
    Platform::Ref<Platform::UI::Image> icon;
    Platform::Ref<SkillCdText> cdText;
    Platform::Ref<SkillDuringText> duringText;
    Platform::Ref<Common::Animation::ClipPlayerByName> ani;
    Platform::Ref<Common::Animation::ClipPlayerByName> duringAni;
    Platform::Ref<Platform::UI::Button> btnCancelForce;
    // Taken when created: the hub, the battle resources, the countdowns of `Env.activeSkill`
    // (none without a hub or an active skill) and the button on the same object.
    Platform::Ref<Env> env;
    Platform::Ref<Res> res;
    Platform::Ref<Skill::SkillCd> skillCd;
    Platform::Ref<Skill::SkillDuring> skillDuring;
    Platform::Ref<Platform::UI::Button> btn;
    // Whether the bound skill's record has a duration.
    bool isDuringType = false;

    // The skill shown. Setting it activates the button, moves its listeners to the new id,
    // binds the two counters, makes it interactive, sets the icon, clears the skill's
    // cool-down and reads whether it has a duration (an id missing from the active-skill
    // table fails there, after the steps before).
    int id() const { return _id; }
    void setId(int value);

    // Casts the skill; for a duration skill, then shows the cancel button and plays
    // "onActive".
    void OnClickBtn();
    // Ends the skill's running duration.
    void OnClickCancelBtn();

    // Takes the references, hides the cancel button and binds the two click handlers.
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void Flash();
    void SetInteractable(bool value);
    void ShowDuring(bool shown);

    SkillListeners listeners_;
    Platform::Function<void()> onFlash_;
    Platform::Function<void()> onCdStart_;
    Platform::Function<void()> onCdEnd_;
    Platform::Function<void()> onDuringEnd_;
    Platform::Function<void()> onClick_;
    Platform::Function<void()> onCancel_;
};

// The skill button on `entity`, so that scripts bind it (`obj.GetActiveSkillBtn().id = 2`);
// nothing when it carries none. For the current call.
QUORVEL_EXTENSION ActiveSkillBtn* GetActiveSkillBtn(Platform::Entity& entity);

}  // namespace Quorvel::UI
