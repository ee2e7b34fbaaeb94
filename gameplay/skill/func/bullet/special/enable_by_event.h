#pragma once

#include <string>
#include <vector>

#include "common/event/event_target.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Switches components on names heard on the object's own EventTarget: an enable name enables
// every component of `comps`, a disable name disables them, last to first. It subscribes once,
// when created, and keeps its subscriptions for its whole life; the switching does not depend
// on whether this component is enabled.
class EnableByEvent : public Platform::Component {
  public:
    std::vector<std::string> enableEventNames;
    std::vector<std::string> disableEventNames;
    // The components switched (settings).
    std::vector<Platform::Ref<Platform::Component>> comps;
    // The object's own EventTarget, found when created.
    Platform::Ref<Common::Event::EventTarget> eventTarget;

    // Subscribes to each enable name, then each disable name, each list last to first; an
    // object without an EventTarget is logged and never switches.
    void OnCreate() override;

  private:
    void OnEnableEvent(Platform::Value arg);
    void OnDisableEvent(Platform::Value arg);
    void Switch(bool on);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
