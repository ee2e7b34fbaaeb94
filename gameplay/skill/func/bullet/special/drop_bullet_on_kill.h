#pragma once

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` at the touched collider on each killing hit, at most `timeLimit` times per
// use of the bullet.
class DropBulletOnKill : public Base {
  public:
    int timeLimit = 0;
    EmitEx emitter;
    // Emits made in this use; 0 at every start.
    int emitCount = 0;

    void OnBulletInit() override;
    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
