#pragma once

#include <string>

#include "common/event/event_target_collector.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// On every touch, fires `eventName` on the touched object: on the event target its
// EventTargetCollector names, else as a graph custom event on the collector's graph host. A
// touched object with neither gets nothing.
class EnemyEventOnTrigger : public Base {
  public:
    std::string eventName;
    // The collector of the last touched object, or nothing.
    Platform::Ref<Common::Event::EventTargetCollector> eventTargetCol;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
