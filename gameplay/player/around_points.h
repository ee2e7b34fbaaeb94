#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Player {

// The points placed around the hero: its children, registered with the hub (Env::aroundPoints)
// from the last to the first when it is created.
class AroundPoints : public Platform::Component {
  public:
    Platform::Ref<Env> env;

    void OnCreate() override;
};

}  // namespace Quorvel::Player
