#pragma once

#include <vector>

#include "common/collections/map.h"
#include "common/event/event.h"
#include "gameplay/skill/active/countdown.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill {

// The duration countdowns of the active skills, in game time, one per skill id; the same shape
// as SkillCd. An ending duration first raises the hub's ActiveSkillOver with the id, then
// EventDuringEnd.
class SkillDuring : public Platform::Component {
  public:
    // Seconds of duration left per skill id; an id runs while it is a key.
    Common::Collections::Map<int, float> Durings;
    // A duration started or restarted; ended, run out or cleared; lengthened.
    Common::Event::Event<int> EventDuringStart;
    Common::Event::Event<int> EventDuringEnd;
    Common::Event::Event<int> EventDuringAdd;
    // Every frame per running id, with the seconds left.
    Common::Event::Event<int, float> EventDuringProgress;
    // The ids walked in the current frame (a copy, as many as are running).
    std::vector<int> ids;
    // The id being processed.
    int id = 0;

    // Whether a duration runs for `id`.
    bool IsDuringing(int id) const;
    // Starts (or restarts) the duration of `id` with `time` seconds, raises EventDuringStart
    // and enables the countdown; a time of 0 does nothing.
    void During(int id, float time);
    // Lengthens a running duration by `time` seconds and raises EventDuringAdd; nothing for a
    // time of 0 or an id that is not running.
    void AddDuring(int id, float time);
    // Ends a running duration now: ActiveSkillOver, EventDuringEnd, then the id is removed
    // (unless a listener started it again). Nothing for an id that is not running, nor from a
    // listener of this duration's own end, which is ending already.
    void Clear(int id);

    // The countdown, as SkillCd's.
    void OnUpdate(float deltaTime) override;

  private:
    void End(int id);

    Countdown countdown_;
};

// The SkillDuring on `entity`, for scripts as GetSkillCd; nothing when it carries none.
QUORVEL_EXTENSION SkillDuring* GetSkillDuring(Platform::Entity& entity);

}  // namespace Quorvel::Skill
