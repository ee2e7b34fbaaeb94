#pragma once

#include "common/event/func/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill {
class Bullet;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// An event relay that knocks enemies back: a listened name whose argument is an enemy (a
// Live) pushes it away from this object with the bullet attribute "beatBack" as speed
// (Live::AddForce). Other arguments, or a missing bullet, do nothing.
class ForceOnEvent : public Common::Event::Func::Base {
  public:
    // The bullet of the object, found when created.
    Platform::Ref<Skill::Bullet> bullet;

    void OnCreate() override;
    void ProcessEvent(const Platform::Value& arg) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
