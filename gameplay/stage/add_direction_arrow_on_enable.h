#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/tasks/task.h"

namespace Quorvel::Item {
class Item;
}

namespace Quorvel::UI {

class DirectionArrow;

// Gives its object an edge-of-screen arrow 200 ms of real time after it is enabled, with
// `sp` as the icon; with useItemSprite and an item, after each Init of the item instead, with
// the item's icon.
class AddDirectionArrowOnEnable : public Platform::Component {
  public:
    // The hub's arrow layer, taken when created.
    Platform::Ref<DirectionArrow> directionArrow;
    Platform::Ref<Platform::Sprite> sp;
    // May be empty.
    Platform::Ref<Item::Item> item;
    bool useItemSprite = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    bool followsItem() const;
    Platform::Task<void> ArrowWithItemIcon();
    Platform::Task<void> ArrowAfterEnable();

    Platform::Function<void()> onItemInit_;
};

}  // namespace Quorvel::UI
