#pragma once

#include <vector>

#include "common/collections/map.h"
#include "common/event/event.h"
#include "gameplay/skill/active/countdown.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill {

// The cool-down countdowns of the active skills, in game time, one per skill id. Its events
// are keyed by the id: a trigger runs the id's sub-event listeners, then the general ones.
// Enables itself when a cool-down starts and disables itself in the first frame with none.
class SkillCd : public Platform::Component {
  public:
    // Seconds of cool-down left per skill id; an id cools while it is a key.
    Common::Collections::Map<int, float> cds;
    // A cool-down started or restarted; ended, run out or cleared; shortened.
    Common::Event::Event<int> EventCdStart;
    Common::Event::Event<int> EventCdEnd;
    Common::Event::Event<int> EventCdReduce;
    // Every frame per cooling id, with the seconds left.
    Common::Event::Event<int, float> EventCdProgress;
    // The ids walked in the current frame (a copy, as many as are cooling).
    std::vector<int> ids;
    // The id being processed.
    int id = 0;

    // Whether `id` is cooling.
    bool IsCding(int id) const;
    // Starts (or restarts) the cool-down of `id` with `time` seconds, raises EventCdStart and
    // enables the countdown; a time of 0 does nothing.
    void Cd(int id, float time);
    // Shortens a running cool-down by `time` seconds and raises EventCdReduce; nothing for a
    // time of 0 or an id that is not cooling. A value at or below 0 ends in the next frame.
    void Reduce(int id, float time);
    // Ends a running cool-down now: EventCdEnd, then the id is removed (unless a listener
    // started it again). Nothing for an id that is not cooling, nor from a listener of this
    // cool-down's own end, which is ending already.
    void Clear(int id);

    // The countdown: each cooling id, last to first, loses the frame's game time, reports its
    // progress and ends at 0 or below; with none left the component disables itself.
    void OnUpdate(float deltaTime) override;

  private:
    void End(int id);

    Countdown countdown_;
};

// The SkillCd on `entity`, so that scripts reach it (`skills.GetSkillCd()`); nothing when it
// carries none. For the current call.
QUORVEL_EXTENSION SkillCd* GetSkillCd(Platform::Entity& entity);

}  // namespace Quorvel::Skill
