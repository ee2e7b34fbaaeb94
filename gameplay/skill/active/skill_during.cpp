/*
 * Keeps skill durations as map entries whose presence means running; Clear and the frame walk both
 * finish through End, which tells the hub before the component's own listeners.
 */
#include "gameplay/skill/active/skill_during.h"

#include "gameplay/hub/env.h"

namespace Quorvel::Skill {

bool SkillDuring::IsDuringing(int id) const {
    return Durings.contains(id);
}

void SkillDuring::During(int id, float time) {
    if (time == 0) {
        return;
    }
    countdown_.Start(Durings, id, time);
    EventDuringStart.Trigger(id);
    setEnabled(true);
}

void SkillDuring::AddDuring(int id, float time) {
    if (time == 0 || !IsDuringing(id)) {
        return;
    }
    // The change does not count as a new start: an end listener that lengthens the ending duration
    // does not keep it alive, while one that calls During does.
    Durings.Set(id, Durings.Get(id) + time);
    EventDuringAdd.Trigger(id);
}

void SkillDuring::Clear(int id) {
    if (IsDuringing(id)) {
        End(id);
    }
}

void SkillDuring::End(int id) {
    countdown_.End(Durings, id, [&] {
        // Without a hub only the component's own end event is raised.
        if (Env* env = Env::ins()) {
            env->gameEvent.ActiveSkillOver.Trigger(id);
        }
        EventDuringEnd.Trigger(id);
    });
}

void SkillDuring::OnUpdate(float deltaTime) {
    if (Durings.empty()) {
        setEnabled(false);
        return;
    }
    Countdown::Tick(
        Durings, ids, id, deltaTime,
        [this](int running, float left) { EventDuringProgress.Trigger(running, left); },
        [this](int ended) { End(ended); });
}

SkillDuring* GetSkillDuring(Platform::Entity& entity) {
    return entity.GetComponent<SkillDuring>();
}

}  // namespace Quorvel::Skill
