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

// Adds `listener` to the sub-event of `id`.
template <class E, class L>
void Listen(E& event, int id, const L& listener) {
    event.Get(id)->AddListener(listener);
}

// Removes `listener` from the sub-event of `id`, creating none.
template <class E, class L>
void Unlisten(E& event, int id, const L& listener) {
    if (auto sub = event.eventMap.Find(id)) {
        sub->RemoveListener(listener);
    }
}

Skill::ActiveSkill* ActiveSkillOf(Env* env) {
    return env ? env->activeSkill.get() : nullptr;
}

void SetShown(const Platform::Component* component, bool shown) {
    if (component) {
        component->entity().SetActive(shown);
    }
}

}  // namespace

std::string SkillCdText::Format(float seconds) {
    double tenths = std::round(static_cast<double>(seconds) * 10.0);
    if (tenths == 0) {
        tenths = 0;  // no "-0.0"
    }
    return fmt::format("{:.1f}", tenths / 10.0);
}

void SkillCdText::OnCreate() {
    text = Platform::Ref<Platform::UI::Label>(entity().GetComponent<Platform::UI::Label>());
    Env* hub = Env::ins();
    if (!hub) {
        return;
    }
    env = Platform::Ref<Env>(hub);
    if (Skill::ActiveSkill* skill = ActiveSkillOf(hub)) {
        skillCd = skill->skillCd;
    }
    onProgress_ = [this](float left) { Write(Format(left)); };
    onEnd_ = [this] { Write(""); };
}

void SkillCdText::Write(std::string value) {
    if (Platform::UI::Label* label = text.get()) {
        label->text = std::move(value);
    }
}

void SkillCdText::Unbind() {
    Skill::SkillCd* cd = skillCd.get();
    if (!bound_ || !cd) {
        return;
    }
    Unlisten(cd->EventCdProgress, _id, onProgress_);
    Unlisten(cd->EventCdEnd, _id, onEnd_);
    bound_ = false;
}

void SkillCdText::setId(int value) {
    Unbind();
    _id = value;
    Write("");
    Skill::SkillCd* cd = skillCd.get();
    if (!cd) {
        return;
    }
    Listen(cd->EventCdProgress, _id, onProgress_);
    Listen(cd->EventCdEnd, _id, onEnd_);
    bound_ = true;
}

void SkillCdText::OnDestroy() {
    Unbind();
}

void SkillDuringText::OnCreate() {
    text = Platform::Ref<Platform::UI::Label>(entity().GetComponent<Platform::UI::Label>());
    Env* hub = Env::ins();
    if (!hub) {
        return;
    }
    env = Platform::Ref<Env>(hub);
    if (Skill::ActiveSkill* skill = ActiveSkillOf(hub)) {
        skillDuring = skill->skillDuring;
    }
    onProgress_ = [this](float left) { Write(SkillCdText::Format(left)); };
    onClear_ = [this] { Write(""); };
}

void SkillDuringText::Write(std::string value) {
    if (Platform::UI::Label* label = text.get()) {
        label->text = std::move(value);
    }
}

void SkillDuringText::Unbind() {
    Skill::SkillDuring* during = skillDuring.get();
    if (!bound_ || !during) {
        return;
    }
    Unlisten(during->EventDuringProgress, _id, onProgress_);
    Unlisten(during->EventDuringStart, _id, onClear_);
    Unlisten(during->EventDuringEnd, _id, onClear_);
    bound_ = false;
}

void SkillDuringText::setId(int value) {
    Unbind();
    _id = value;
    Write("");
    Skill::SkillDuring* during = skillDuring.get();
    if (!during) {
        return;
    }
    Listen(during->EventDuringProgress, _id, onProgress_);
    Listen(during->EventDuringStart, _id, onClear_);
    Listen(during->EventDuringEnd, _id, onClear_);
    bound_ = true;
}

void SkillDuringText::OnDestroy() {
    Unbind();
}

void ActiveSkillBtn::OnCreate() {
    btn = Platform::Ref<Platform::UI::Button>(entity().GetComponent<Platform::UI::Button>());
    res = Platform::Ref<Res>(Res::ins());
    if (Env* hub = Env::ins()) {
        env = Platform::Ref<Env>(hub);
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
    Unbind();
    if (Platform::UI::Button* button = btn.get()) {
        button->onClick.Remove(onClick_);
    }
    if (Platform::UI::Button* cancel = btnCancelForce.get()) {
        cancel->onClick.Remove(onCancel_);
    }
}

void ActiveSkillBtn::Unbind() {
    if (!bound_) {
        return;
    }
    if (Skill::SkillCd* cd = skillCd.get()) {
        Unlisten(cd->EventCdReduce, _id, onFlash_);
        Unlisten(cd->EventCdStart, _id, onCdStart_);
        Unlisten(cd->EventCdEnd, _id, onCdEnd_);
    }
    if (Skill::SkillDuring* during = skillDuring.get()) {
        Unlisten(during->EventDuringEnd, _id, onDuringEnd_);
        Unlisten(during->EventDuringAdd, _id, onFlash_);
    }
    bound_ = false;
}

void ActiveSkillBtn::setId(int value) {
    entity().SetActive(true);
    Unbind();
    _id = value;
    Skill::SkillCd* cd = skillCd.get();
    Skill::SkillDuring* during = skillDuring.get();
    if (cd) {
        Listen(cd->EventCdReduce, _id, onFlash_);
        Listen(cd->EventCdStart, _id, onCdStart_);
        Listen(cd->EventCdEnd, _id, onCdEnd_);
    }
    if (during) {
        Listen(during->EventDuringEnd, _id, onDuringEnd_);
        Listen(during->EventDuringAdd, _id, onFlash_);
    }
    bound_ = true;
    if (SkillCdText* counter = cdText.get()) {
        counter->setId(_id);
    }
    if (SkillDuringText* counter = duringText.get()) {
        counter->setId(_id);
    }
    SetInteractable(true);
    if (Res* resources = res.get()) {
        resources->SetActiveSkillIcon(_id, icon.get());
    }
    if (cd) {
        cd->Clear(_id);
    }
    isDuringType = GamePlay::Setting::Config::cfg_activeskill()->Get(_id).Duration() > 0;
}

void ActiveSkillBtn::OnClickBtn() {
    Env* hub = env.get();
    if (!hub) {
        return;
    }
    if (Skill::ActiveSkill* skill = ActiveSkillOf(hub)) {
        skill->CastActiveSkill(_id);
    }
    if (isDuringType) {
        ShowDuring(true);
        if (Common::Animation::ClipPlayerByName* player = duringAni.get()) {
            GamePlay::Func::detail::PlayNamedFromStart(*player, "onActive");
        }
    }
}

void ActiveSkillBtn::OnClickCancelBtn() {
    Skill::ActiveSkill* skill = ActiveSkillOf(env.get());
    if (Skill::SkillDuring* during = skill ? skill->skillDuring.get() : nullptr) {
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
