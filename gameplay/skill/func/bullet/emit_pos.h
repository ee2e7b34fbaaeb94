#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// The points a bullet or emitter fires further bullets from: the objects whose transforms give
// the positions (settings).
class EmitPos : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::Entity>> pos;
};

}  // namespace Quorvel::Skill::Func::Bullet
