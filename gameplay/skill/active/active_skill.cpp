/*
 * Gates casts by the cool-down, announces them and passes table times on to the two countdowns,
 * which hold all running state. A cast reads the cool-down but does not start one, so the caller
 * has to follow it with ActiveSkillCd. Without a SkillCd no skill counts as cooling and every cast
 * passes the gate.
 */
#include "gameplay/skill/active/active_skill.h"

#include "config/loader/config.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/skill_stats.h"

namespace Quorvel::Skill {
namespace {

const cfg::activeskill& Record(int id) {
    return GamePlay::Setting::Config::cfg_activeskill()->Get(id);
}

}  // namespace

bool ActiveSkill::CastActiveSkill(int id) {
    SkillCd* cd = skillCd.get();
    if (cd && cd->IsCding(id)) {
        return false;
    }
    ++SkillStats::ins().activeCasts;
    if (Env* env = Env::ins()) {
        env->gameEvent.ActiveSkill.Trigger(id);
    }
    int duration = Record(id).Duration();
    if (duration > 0) {
        if (SkillDuring* during = skillDuring.get()) {
            // Whole seconds: 4500 ms last 4 s.
            const int seconds = duration / 1000;
            // With 1.5 extra seconds, 4500 ms start 5.5 s. A record below 1000 ms with no extra
            // time passes 0, which During ignores.
            during->During(id, duringTimeMod.Get(id) + static_cast<float>(seconds));
        }
    }
    return true;
}

int ActiveSkill::GetSkillCd(int id) const {
    return Record(id).Cooldown() / 1000;
}

void ActiveSkill::ActiveSkillCd(int id) {
    ActiveSkillCd(id, GetSkillCd(id));
}

void ActiveSkill::ActiveSkillCd(int id, int coolDown) {
    if (SkillCd* cd = skillCd.get()) {
        cd->Cd(id, static_cast<float>(coolDown));
    }
}

void ActiveSkill::ActiveSkillCdCutDown(int id, float coolDown) {
    if (SkillCd* cd = skillCd.get()) {
        // Counts from the record, not from the time left: 8000 ms cut by 2.5 start 5.5 s, whatever
        // was running.
        cd->Cd(id, static_cast<float>(GetSkillCd(id)) - coolDown);
    }
}

void ActiveSkill::ActiveSkillDuring(int id, float duration) {
    if (SkillDuring* during = skillDuring.get()) {
        during->During(id, duration);
    }
}

void ActiveSkill::AddActiveSkillDuring(int id, float duration) {
    if (SkillDuring* during = skillDuring.get()) {
        during->AddDuring(id, duration);
    }
}

void ActiveSkill::ActiveSkillForceOver(int id) {
    if (SkillDuring* during = skillDuring.get()) {
        during->Clear(id);
    }
}

bool ActiveSkill::IsActiveSkillOn(int id) const {
    SkillDuring* during = skillDuring.get();
    return during && during->IsDuringing(id);
}

void ActiveSkill::SkillDuringTimeAdd(int id, float second) {
    // Calls add up, and a duration already running keeps its length.
    duringTimeMod.Set(id, duringTimeMod.Get(id) + second);
}

}  // namespace Quorvel::Skill
