#pragma once

#include "platform/core/bounds.h"
#include "platform/core/component.h"

namespace Common::Func {

// Marks a box on its object (the endless ground reads its first tile's). The box is data
// only: its outline is an editor aid and there is nothing to draw in a running game.
class BoundsDefine : public Platform::Component {
  public:
    Platform::Bounds bounds;
};

}  // namespace Common::Func
