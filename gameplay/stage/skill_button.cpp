/*
 * Ties a skill button and its two text counters to the countdown events of one skill id. OnCreate
 * looks up the components and countdowns and builds the callbacks, but the countdowns are heard
 * only once setId has registered those callbacks for an id. The button's setId passes the id on to
 * both counters, so the three follow the same skill. From then on the events write the texts,
 * switch the button's interactivity and hide the cancel button. The callbacks capture `this`, so
 * each OnDestroy has to remove them.
 */
#include "gameplay/stage/skill_button.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "config/loader/config.h"
#include "gameplay/hub/env.h"
#include "gameplay/hub/res.h"
#include "gameplay/skill/active/active_skill.h"
#include "gameplay/stage/clip_playback.h"
#include "platform/core/entity.h"

namespace Quorvel::UI {
namespace {

Skill::ActiveSkill* ActiveSkillOf(Env* env) {
    return env ? env->activeSkill.get() : nullptr;
}

void SetShown(const Platform::Component* component, bool shown) {
    if (component) {
        component->entity().SetActive(shown);
    }
}

// What both counters take when created: the label on their object and the hub. Returns the
// hub's active skill, or nothing (no hub, or none assigned yet).
Skill::ActiveSkill* TakeCounterParts(const Platform::Component& counter,
                                     Platform::Ref<Platform::UI::Label>& text,
                                     Platform::Ref<Env>& env) {
    text = Platform::Ref<Platform::UI::Label>(counter.entity().GetComponent<Platform::UI::Label>());
    Env* hub = Env::ins();
    env = Platform::Ref<Env>(hub);
    return ActiveSkillOf(hub);
}

void Write(const Platform::Ref<Platform::UI::Label>& text, std::string value) {
    if (Platform::UI::Label* label = text.get()) {
        label->text = std::move(value);
    }
}

}  // namespace

std::string SkillCdText::Format(float seconds) {
    double tenths = std::round(static_cast<double>(seconds) * 10.0);
    // std::round(-0.4) yields -0.0, which compares equal to 0 but would print its sign; the
    // assignment replaces it with a positive zero.
    if (tenths == 0) {
        tenths = 0;  // no "-0.0"
    }
    return fmt::format("{:.1f}", tenths / 10.0);
}

void SkillCdText::OnCreate() {
    if (Skill::ActiveSkill* skill = TakeCounterParts(*this, text, env)) {
        skillCd = skill->skillCd;
    }
    onProgress_ = [this](float left) { Write(text, Format(left)); };
    onEnd_ = [this] { Write(text, ""); };
}

void SkillCdText::setId(int value) {
    // Clear has to come before the Listen calls: it removes everything registered so far, so run
    // later it would drop the new listeners too. It also keeps a repeated id from being registered
    // twice.
    listeners_.Clear();
    _id = value;
    Write(text, "");
    listeners_.Listen(skillCd, &Skill::SkillCd::EventCdProgress, _id, onProgress_);
    listeners_.Listen(skillCd, &Skill::SkillCd::EventCdEnd, _id, onEnd_);
}

void SkillCdText::OnDestroy() {
    listeners_.Clear();
}

void SkillDuringText::OnCreate() {
    if (Skill::ActiveSkill* skill = TakeCounterParts(*this, text, env)) {
        skillDuring = skill->skillDuring;
    }
    onProgress_ = [this](float left) { Write(text, SkillCdText::Format(left)); };
    onClear_ = [this] { Write(text, ""); };
}

void SkillDuringText::setId(int value) {
    listeners_.Clear();
    _id = value;
    Write(text, "");
    listeners_.Listen(skillDuring, &Skill::SkillDuring::EventDuringProgress, _id, onProgress_);
    // The start event empties the text too, so nothing from an earlier duration stays visible
    // until the first progress event.
    listeners_.Listen(skillDuring, &Skill::SkillDuring::EventDuringStart, _id, onClear_);
    listeners_.Listen(skillDuring, &Skill::SkillDuring::EventDuringEnd, _id, onClear_);
}

void SkillDuringText::OnDestroy() {
    listeners_.Clear();
}

void ActiveSkillBtn::OnCreate() {
    btn = Platform::Ref<Platform::UI::Button>(entity().GetComponent<Platform::UI::Button>());
    res = Platform::Ref<Res>(Res::ins());
    if (Env* hub = Env::ins()) {
        env = Platform::Ref<Env>(hub);
        // The countdowns are taken only here. If the hub has no active skill yet, both Refs stay
        // empty and the Listen calls in setId do nothing.
        if (Skill::ActiveSkill* skill = ActiveSkillOf(hub)) {
            skillCd = skill->skillCd;
            skillDuring = skill->skillDuring;
        }
    }
    onFlash_ = [this] { Flash(); };
    onCdStart_ = [this] { SetInteractable(false); };
    onCdEnd_ = [this] {
        SetInteractable(true);
        Flash();
    };
    onDuringEnd_ = [this] { ShowDuring(false); };
    // The click handlers are kept as members because OnDestroy must hand Remove the same functions
    // that were added here.
    onClick_ = [this] { OnClickBtn(); };
    onCancel_ = [this] { OnClickCancelBtn(); };
    if (Platform::UI::Button* button = btn.get()) {
        button->onClick.Add(onClick_);
    }
    if (Platform::UI::Button* cancel = btnCancelForce.get()) {
        cancel->onClick.Add(onCancel_);
        SetShown(cancel, false);
    }
}

void ActiveSkillBtn::OnDestroy() {
    listeners_.Clear();
    if (Platform::UI::Button* button = btn.get()) {
        button->onClick.Remove(onClick_);
    }
    // The cancel button is assigned from outside and may sit on an object that outlives this one,
    // so its handler must not stay behind with a dangling `this`.
    if (Platform::UI::Button* cancel = btnCancelForce.get()) {
        cancel->onClick.Remove(onCancel_);
    }
}

void ActiveSkillBtn::setId(int value) {
    entity().SetActive(true);
    listeners_.Clear();
    _id = value;
    listeners_.Listen(skillCd, &Skill::SkillCd::EventCdReduce, _id, onFlash_);
    listeners_.Listen(skillCd, &Skill::SkillCd::EventCdStart, _id, onCdStart_);
    listeners_.Listen(skillCd, &Skill::SkillCd::EventCdEnd, _id, onCdEnd_);
    listeners_.Listen(skillDuring, &Skill::SkillDuring::EventDuringEnd, _id, onDuringEnd_);
    listeners_.Listen(skillDuring, &Skill::SkillDuring::EventDuringAdd, _id, onFlash_);
    if (SkillCdText* counter = cdText.get()) {
        counter->setId(_id);
    }
    if (SkillDuringText* counter = duringText.get()) {
        counter->setId(_id);
    }
    // The previous skill may have left the button disabled while cooling. Its end event is no
    // longer heard after the Clear above, so the button is enabled here.
    SetInteractable(true);
    if (Res* resources = res.get()) {
        resources->SetActiveSkillIcon(_id, icon.get());
    }
    if (Skill::SkillCd* cd = skillCd.get()) {
        // Runs after the listeners are attached, so any event raised by this call for the new id
        // reaches the button and its counters.
        cd->Clear(_id);
    }
    isDuringType = GamePlay::Setting::Config::cfg_activeskill()->Get(_id).Duration() > 0;
}

void ActiveSkillBtn::OnClickBtn() {
    Env* hub = env.get();
    if (!hub) {
        return;
    }
    // The active skill is read from the hub on each click, not kept from OnCreate, so a click goes
    // to the one assigned at that moment.
    if (Skill::ActiveSkill* skill = ActiveSkillOf(hub)) {
        skill->CastActiveSkill(_id);
    }
    if (isDuringType) {
        // Activates the clip's object before the clip is played on it.
        ShowDuring(true);
        if (Common::Animation::ClipPlayerByName* player = duringAni.get()) {
            GamePlay::Func::detail::PlayNamedFromStart(*player, "onActive");
        }
    }
}

void ActiveSkillBtn::OnClickCancelBtn() {
    Skill::ActiveSkill* skill = ActiveSkillOf(env.get());
    if (Skill::SkillDuring* during = skill ? skill->skillDuring.get() : nullptr) {
        // Hides nothing itself: the cancel button and the clip disappear only through
        // onDuringEnd_, when EventDuringEnd arrives for this id.
        during->Clear(_id);
    }
}

void ActiveSkillBtn::Flash() {
    if (Common::Animation::ClipPlayerByName* player = ani.get()) {
        GamePlay::Func::detail::PlayNamedFromStart(*player, "Flash");
    }
}

void ActiveSkillBtn::SetInteractable(bool value) {
    if (Platform::UI::Button* button = btn.get()) {
        button->interactable = value;
    }
}

void ActiveSkillBtn::ShowDuring(bool shown) {
    SetShown(btnCancelForce.get(), shown);
    SetShown(duringAni.get(), shown);
}

ActiveSkillBtn* GetActiveSkillBtn(Platform::Entity& entity) {
    return entity.GetComponent<ActiveSkillBtn>();
}

}  // namespace Quorvel::UI
