#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody2d.h"

namespace Quorvel::Skill::Func::Bullet {

// Keeps the body's speed at the attribute "startSpeed" (units per second, read at each start):
// every fixed step the velocity becomes its own direction times `speed`; a body at rest stays.
class BodySpeed : public Base {
  public:
    float speed = 0;
    // The body on the object, taken when made.
    Platform::Ref<Platform::Rigidbody2D> body;

    void OnCreate() override;
    void OnBulletInit() override;
    void OnFixedUpdate(float fixedDeltaTime) override;
};

}  // namespace Quorvel::Skill::Func::Bullet
