// The facade's active-skill and pole operations: forwarded to Env.activeSkill and the poles.

#include "gameplay/hub/env.h"
#include "gameplay/skill/active/active_skill.h"
#include "gameplay/skill/graph/general.h"
#include "gameplay/skill/pole/positive.h"

namespace Quorvel::SkillGraph::Func {

// Either reference on the way, the hub or its activeSkill, may be empty, and both cases end in
// null. The operations below fetch the pointer anew at each call and test it, so without active
// skills they do nothing or return false or 0.
Skill::ActiveSkill* General::Skills() const {
    Env* hub = env.get();
    return hub ? hub->activeSkill.get() : nullptr;
}

void General::ActiveSkill(int skillId) {
    if (Skill::ActiveSkill* skills = Skills()) {
        skills->CastActiveSkill(skillId);
    }
}

// `actived` is written in every case. Without active skills the && stops early, so no cast is
// tried and the caller reads false.
void General::ActiveSkillEx(int skillId, bool& actived) {
    Skill::ActiveSkill* skills = Skills();
    actived = skills && skills->CastActiveSkill(skillId);
}

void General::ActiveSkillCd(int id) {
    if (Skill::ActiveSkill* skills = Skills()) {
        skills->ActiveSkillCd(id);
    }
}

void General::ActiveSkillCd(int id, int coolDown) {
    if (Skill::ActiveSkill* skills = Skills()) {
        skills->ActiveSkillCd(id, coolDown);
    }
}

void General::ActiveSkillCdCutDown(int id, int coolDown) {
    if (Skill::ActiveSkill* skills = Skills()) {
        skills->ActiveSkillCdCutDown(id, static_cast<float>(coolDown));
    }
}

// 0 is also the answer without active skills, so it can't be told from a cooldown that is itself
// 0.
int General::GetActiveSkillCd(int id) {
    Skill::ActiveSkill* skills = Skills();
    return skills ? skills->GetSkillCd(id) : 0;
}

// Works on the skillCd object directly, so one more reference may be empty. The conditional keeps
// skillCd from being read through a null `skills`.
void General::ReduceActiveSkillCd(int id, float time) {
    Skill::ActiveSkill* skills = Skills();
    if (Skill::SkillCd* cd = skills ? skills->skillCd.get() : nullptr) {
        cd->Reduce(id, time);
    }
}

void General::ActiveSkillForceOver(int id) {
    if (Skill::ActiveSkill* skills = Skills()) {
        skills->ActiveSkillForceOver(id);
    }
}

void General::ActiveSkillDuringAdd(int id, int during) {
    if (Skill::ActiveSkill* skills = Skills()) {
        skills->AddActiveSkillDuring(id, static_cast<float>(during));
    }
}

bool General::IsActiveSkillOn(int id) {
    Skill::ActiveSkill* skills = Skills();
    return skills && skills->IsActiveSkillOn(id);
}

// A null pole gives an empty list, so a loop over the result simply runs zero times.
std::vector<Platform::Ref<Skill::Pole::Negative>> General::GetPositveNps(
    Skill::Pole::Positive* positive) {
    return positive ? positive->GetNps() : std::vector<Platform::Ref<Skill::Pole::Negative>>();
}

}  // namespace Quorvel::SkillGraph::Func
