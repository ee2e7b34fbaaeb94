#pragma once

#include "common/physics2d/trigger_relays.h"
#include "common/physics2d/triggers.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The trigger set through which a bullet notices other bullets. At each start it switches its
// triggers off and back on `delay` seconds of game time later, so a freshly fired bullet
// ignores other bullets for a moment. Components that react to other bullets add their touch
// handlers to `tris`.
class TriggerByBullet : public Base {
  public:
    // Seconds of game time (settings).
    float delay = 0.3f;
    // The triggers (settings).
    Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter> tris;

    // Switches every trigger of `tris` on.
    void EnableTris();

    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
