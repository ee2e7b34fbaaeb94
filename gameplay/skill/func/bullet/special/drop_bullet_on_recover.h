#pragma once

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` where the bullet is when it starts to recover.
class DropBulletOnRecover : public Base {
  public:
    EmitEx emitter;

    void OnBulletRecover() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
