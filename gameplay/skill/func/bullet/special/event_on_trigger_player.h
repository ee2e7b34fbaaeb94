#pragma once

#include <string>

#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/trigger_player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Every touch on the object's TriggerPlayer raises the graph custom event `eventName` on the
// hero's scene object.
class EventOnTriggerPlayer : public Platform::Component {
  public:
    // Found when created.
    Platform::Ref<TriggerPlayer> triggerPlayer;
    Platform::Ref<Env> env;
    std::string eventName;

    // Takes the hub and hooks the touch to the TriggerPlayer; an object without one is logged.
    void OnCreate() override;

  private:
    void OnTouch(Platform::Collider2D& other);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
