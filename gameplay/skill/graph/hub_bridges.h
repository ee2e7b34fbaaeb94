#pragma once

#include "common/graph/event_base.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
class GameEvent;
}  // namespace Quorvel

namespace Quorvel::SkillGraph::Func {

// Event bridges on the battle hub's events (GameEvent). Each takes the hub when it is created
// (fails without one), raises its object's name as the custom event with no arguments, and
// stops listening when destroyed.
class HubBridge : public Common::GraphFunc::EventBase {
  public:
    // The hub, taken when created.
    Platform::Ref<Env> env;
    // The hub's events; nothing once the hub is gone.
    GameEvent* gameEvent() const;

  protected:
    // Takes `env`; throws std::runtime_error without a hub.
    Env& TakeHub();
};

// The casts of active skill `skillId`.
class OnActiveSkill : public HubBridge {
  public:
    int skillId = 0;

  protected:
    void Init() override;
};

// The ends of active skill `skillId`.
class OnActiveSkillOver : public HubBridge {
  public:
    int skillId = 0;

  protected:
    void Init() override;
};

// Specials gained and lost: raises "OnGetSp_" + id and "OnRemoveSp_" + id, whatever the
// object's name.
class OnGetSp : public HubBridge {
  protected:
    void Init() override;
};

// Each unit of distance the hero walks.
class OnMoveUnit : public HubBridge {
  protected:
    void Init() override;
};

// The hero starts / stops moving, or has stood still for a second.
class OnStartMove : public HubBridge {
  protected:
    void Init() override;
};
class OnStopMove : public HubBridge {
  protected:
    void Init() override;
};
class OnStopSecond : public HubBridge {
  protected:
    void Init() override;
};

}  // namespace Quorvel::SkillGraph::Func
