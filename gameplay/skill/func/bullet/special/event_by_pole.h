#pragma once

#include <string>
#include <vector>

#include "common/event/event_target.h"
#include "gameplay/skill/pole/pole_collector.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Turns a pole's connect and disconnect into named events on its own event
// target: on connect each name of `connectEvents`, last to first; on disconnect
// each of `disconnectEvents`, last to first. Subscribes once, when created, for
// its whole life.
class EventByPole : public Platform::Component {
  public:
    // Settings.
    std::vector<std::string> connectEvents;
    std::vector<std::string> disconnectEvents;
    // The PoleCollector and the EventTarget on the same object, found when
    // created; a missing one makes the component do nothing.
    Platform::Ref<Pole::PoleCollector> poleCollector;
    Platform::Ref<Common::Event::EventTarget> eventTarget;

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void Fire(const std::vector<std::string>& names) const;

    Platform::Ref<Pole::Pole> pole_;
    Platform::Function<void()> onConnect_;
    Platform::Function<void()> onDisconnect_;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
