#pragma once

#include "platform/core/component.h"

namespace Quorvel::Item {

// Something the hero can pick up: what the pick-up triggers find on the object that touched
// them.
class IItem : public Platform::Component {
  public:
    // The item-table id of the pick-up.
    virtual int id() const = 0;
    // The hero has touched the pick-up.
    virtual void Touch() = 0;
};

}  // namespace Quorvel::Item
