#pragma once

#include <string>

#include "platform/core/component.h"

namespace Quorvel::Skill::Func::Bullet {

// A key the script layer counts in Env.counter while the bullet is out: when disabled the
// count of `objKey` drops by one and the key is cleared.
class CountTag : public Platform::Component {
  public:
    // Set by the script layer.
    std::string objKey;

    void OnDisable() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
