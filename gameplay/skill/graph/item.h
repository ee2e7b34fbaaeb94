#pragma once

#include "gameplay/item/iitem.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
class GameEvent;
}  // namespace Quorvel

namespace Quorvel::SkillGraph::Func {

// A pick-up a graph places: a touch by the hero runs OnTouch, which raises
// GameEvent.PlayerGetItem with the id and the position, then whatever the graph added.
class Item : public ::Quorvel::Item::IItem {
  public:
    int _id = 0;
    // Run at every touch; starts with the raising of PlayerGetItem.
    Platform::Delegate<void()> OnTouch;
    // The hub whose events the touch raises, taken when created (nothing outside a battle).
    Platform::Ref<Env> env;

    int id() const override { return _id; }
    void SetId(int id) { _id = id; }
    // The hub's events; nothing without a hub.
    GameEvent* gameEvent() const;
    // The hero touched the item: runs OnTouch.
    void Touch() override;

    void OnCreate() override;
    // Clears OnTouch.
    void OnDestroy() override;

  private:
    void RaiseGetItem();
};

}  // namespace Quorvel::SkillGraph::Func
