#pragma once

#include <string>

#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires `emitter` at the touched collider on a killing hit of an enemy that held the buff
// `checkBuffName` when it died.
class DropBulletOnKillBuffEnemy : public Base {
  public:
    EmitEx emitter;
    std::string checkBuffName;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
