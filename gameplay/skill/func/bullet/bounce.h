#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "platform/physics/collision2d.h"

namespace Quorvel::Skill::Func::Bullet {

// A bullet that ricochets off enemies by physical collision: each collision with an enemy's
// collider runs the bullet's contact handling; an enemy hit restarts the life clock and counts,
// and the bullet ends when the count equals "bounce" (so 0 never ends by count) or when
// "duration" (milliseconds) passes without an enemy hit.
class Bounce : public Base {
  public:
    int bounce = 0;
    int count = 0;
    // Seconds.
    float duration = 0;
    float timeElapsed = 0;

    // bounce += count; special components call it while the bullet flies.
    void AddBounce(int count);

    void OnBulletInit() override;
    void OnCollisionEnter(const Platform::Collision2D& collision) override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace Quorvel::Skill::Func::Bullet
