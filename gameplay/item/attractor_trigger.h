#pragma once

#include "platform/core/component.h"
#include "platform/physics/collider2d.h"

namespace Quorvel::Item {

// The hero's magnet: an attractable item that enters the trigger collider (whose size is the
// magnet's radius) is marked to fly to this object, through the magnet queue.
class AttractorTrigger : public Platform::Component {
  public:
    void OnTriggerEnter(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Item
