#pragma once

#include "common/graph/event_base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Pole {
class Pole;
}

namespace Quorvel::SkillGraph::Func {

// Event bridges on a pole's links (set in the settings); each raises its object's name as the
// custom event and stops listening when destroyed.

// The pole got its first link; no arguments.
class OnPoleConnect : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Skill::Pole::Pole> pole;

  protected:
    void Init() override;
};

// Each change of the pole's link count, with the count; raised once when the bridge is
// created too, so the graph starts from the current count.
class OnPoleConnectCount : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Skill::Pole::Pole> pole;

  protected:
    void Init() override;
};

// The pole lost its last link; no arguments.
class OnPoleDisconnect : public Common::GraphFunc::EventBase {
  public:
    Platform::Ref<Skill::Pole::Pole> pole;

  protected:
    void Init() override;
};

}  // namespace Quorvel::SkillGraph::Func
