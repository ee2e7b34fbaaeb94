#pragma once

#include "gameplay/skill/ibullet.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Sits on a bullet's collider object so that other bullets and graphs get from a touched
// collider to the bullet behind it.
class BulletCollector : public Platform::Component {
  public:
    // The bullet (settings).
    Platform::Ref<IBullet> bullet;
};

}  // namespace Quorvel::Skill::Func::Bullet
