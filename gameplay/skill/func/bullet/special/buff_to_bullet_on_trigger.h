#pragma once

#include <string>

#include "common/func/chance.h"
#include "gameplay/skill/emit_ex.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Turns a buff into bullets: on a hit that passes `chance` (rolled on every hit), an enemy
// that is neither dead nor dying and holds the buff `checkBuffName` loses it, and `emitter`
// fires at the enemy's hit collider.
class BuffToBulletOnTrigger : public Base {
  public:
    std::string checkBuffName;
    EmitEx emitter;
    Common::Func::Chance chance;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
