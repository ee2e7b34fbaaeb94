/*
 * Keeps cool-downs as map entries whose presence means cooling; Clear and the frame walk both
 * finish through End, so EventCdEnd is raised the same way for either.
 */
#include "gameplay/skill/active/skill_cd.h"

namespace Quorvel::Skill {

bool SkillCd::IsCding(int id) const {
    return cds.contains(id);
}

void SkillCd::Cd(int id, float time) {
    if (time == 0) {
        return;
    }
    // Stored before the event, so a start listener already sees the id cooling.
    countdown_.Start(cds, id, time);
    EventCdStart.Trigger(id);
    setEnabled(true);
}

void SkillCd::Reduce(int id, float time) {
    if (time == 0 || !IsCding(id)) {
        return;
    }
    cds.Set(id, cds.Get(id) - time);
    EventCdReduce.Trigger(id);
}

void SkillCd::Clear(int id) {
    if (IsCding(id)) {
        End(id);
    }
}

void SkillCd::End(int id) {
    // The id is still a key while the listeners run, so IsCding reads true for them.
    countdown_.End(cds, id, [&] { EventCdEnd.Trigger(id); });
}

void SkillCd::OnUpdate(float deltaTime) {
    if (cds.empty()) {
        setEnabled(false);
        return;
    }
    Countdown::Tick(
        cds, ids, id, deltaTime,
        [this](int running, float left) { EventCdProgress.Trigger(running, left); },
        [this](int ended) { End(ended); });
}

SkillCd* GetSkillCd(Platform::Entity& entity) {
    return entity.GetComponent<SkillCd>();
}

}  // namespace Quorvel::Skill
