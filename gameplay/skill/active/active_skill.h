#pragma once

#include "common/collections/map.h"
#include "gameplay/skill/active/skill_cd.h"
#include "gameplay/skill/active/skill_during.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill {

// The hero's active skills, kept in `Env.activeSkill`: casting announces a skill through the
// hub's ActiveSkill event and starts its duration; cool-downs are started separately (by the
// skill's graph or the script layer). Times of the active-skill table are milliseconds, taken
// in whole seconds (the remainder dropped). Created by the script layer, which assigns the two
// countdowns; without one, the operations on it do nothing.
class ActiveSkill {
  public:
    // The cool-down and duration countdowns.
    Platform::Ref<SkillCd> skillCd;
    Platform::Ref<SkillDuring> skillDuring;
    // Extra seconds of duration per skill id, added at later casts; a missing id reads 0.
    Common::Collections::Map<int, float> duringTimeMod;

    // Casts skill `id`: false, and nothing else, while it cools; else raises ActiveSkill with
    // the id and, when its record has a duration, (re)starts it with that many whole seconds
    // plus the id's extra seconds, and returns true. An id missing from the active-skill table
    // fails after the event was raised.
    bool CastActiveSkill(int id);
    // The record's cool-down in whole seconds.
    int GetSkillCd(int id) const;
    // Starts the cool-down with the record's whole seconds.
    void ActiveSkillCd(int id);
    // Starts the cool-down with `coolDown` seconds.
    void ActiveSkillCd(int id, int coolDown);
    // Starts the cool-down with the record's whole seconds minus `coolDown` seconds.
    void ActiveSkillCdCutDown(int id, float coolDown);
    // Starts the duration with `duration` seconds.
    void ActiveSkillDuring(int id, float duration);
    // Lengthens a running duration by `duration` seconds.
    void AddActiveSkillDuring(int id, float duration);
    // Ends a running duration now.
    void ActiveSkillForceOver(int id);
    // Whether a duration runs for `id`.
    bool IsActiveSkillOn(int id) const;
    // Adds `second` to the extra seconds of `id`.
    void SkillDuringTimeAdd(int id, float second);
};

}  // namespace Quorvel::Skill
