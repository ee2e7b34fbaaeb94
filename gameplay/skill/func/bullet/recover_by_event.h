#pragma once

#include <string>

#include "common/event/event_target.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace Quorvel::Skill::Func::Bullet {

// Ends the bullet when its object's event hub raises `eventName` (listened to while enabled,
// when the name is not empty).
class RecoverByEvent : public Base {
  public:
    std::string eventName;
    // The hub on the object, taken when made.
    Platform::Ref<Common::Event::EventTarget> eventTarget;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Platform::Function<void(Platform::Value)> onEvent_;
    std::string listened_;  // the name listened to since the last enable
};

}  // namespace Quorvel::Skill::Func::Bullet
