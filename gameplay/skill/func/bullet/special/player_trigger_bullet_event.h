#pragma once

#include "common/event/func/base.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/trigger_player.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A relay that delivers its trigger names, with itself as the argument, on every touch on the
// object's TriggerPlayer.
class PlayerTriggerBulletEvent : public Common::Event::Func::Base {
  public:
    // Found when created.
    Platform::Ref<TriggerPlayer> triggerPlayer;
    Platform::Ref<Env> env;

    // The relay's creation, then the hub and the touch hooked to the TriggerPlayer; an object
    // without one is logged.
    void OnCreate() override;

  private:
    void OnTouch(Platform::Collider2D& other);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
