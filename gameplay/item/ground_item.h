#pragma once

#include "gameplay/item/iitem.h"

namespace Quorvel::Item {

// What the hub needs of an item lying on the ground: the drop starts it, the batched removal
// ends it. The pick-up component derives from it and keeps itself in Env::items while it lies
// on the ground.
class GroundItem : public IItem {
  public:
    // Starts the item's life with its item id and the amount it hands over.
    virtual void Init(int id, int num) = 0;
    // Takes the item off the ground without a pick-up.
    virtual void Remove() = 0;
};

}  // namespace Quorvel::Item
