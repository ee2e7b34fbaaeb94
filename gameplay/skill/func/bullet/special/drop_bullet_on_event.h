#pragma once

#include "common/event/func/base.h"
#include "gameplay/skill/emit_ex.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// An event relay that fires `emitter` at its own object for every name it listens to.
class DropBulletOnEvent : public Common::Event::Func::Base {
  public:
    EmitEx emitter;

    void ProcessEvent(const Platform::Value& arg) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
