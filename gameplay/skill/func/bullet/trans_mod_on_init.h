#pragma once

#include <glm/vec3.hpp>

#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet {

// Puts the bullet at the local position `trans` at each start.
class TransModOnInit : public Base {
  public:
    glm::vec3 trans{0};

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
