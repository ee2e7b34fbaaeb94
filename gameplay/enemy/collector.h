#pragma once

#include "gameplay/enemy/live.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::Enemy {

// Sits on an enemy's collider object so that skill code gets from a touched collider to the
// enemy behind it.
class Collector : public Platform::Component {
  public:
    // The enemy (settings).
    Platform::Ref<Live> enemy;
};

}  // namespace Quorvel::Enemy
