#pragma once

#include <vector>

#include "common/func/flags.h"
#include "platform/core/component.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Item {

// A pick-up trigger, normally on the hero: touches the item (IItem, found through the
// ObjectCollector of the object that enters) when its class is in `itemTypes`, or always when
// `itemTypes` is empty. An item whose id the item table lacks is then not touched (logged).
class ItemTrigger : public Platform::Component {
  public:
    // The item classes picked up (cfg::ItemCls values); empty: every item.
    std::vector<int> itemTypes;
    // The same classes as a set, for the test.
    Common::Func::Flags<int> flags;

    // Appends `cls` (a cfg::ItemCls value) to `itemTypes` and sets it in `flags`.
    void AddItemType(int cls);
    // After the settings are loaded: sets every entry of `itemTypes` in `flags`.
    void OnAfterLoad();

    void OnTriggerEnter(Platform::Collider2D& other) override;

  protected:
    // Whether a filtered touch may go on now; spends whatever it has to. Always true here.
    virtual bool TakeTurn() { return true; }
};

// A pick-up trigger that touches at most one filtered item per `interval` of game time. Every
// item that enters spends the interval once it is open, whether or not its class passes.
class ItemTriggerInterval : public ItemTrigger {
  public:
    // The least game time between two touches, seconds.
    float interval = 0.5f;
    // Game time (seconds, scaled) when the interval was last spent.
    float lastGetSecond = 0;

  protected:
    bool TakeTurn() override;
};

}  // namespace Quorvel::Item
