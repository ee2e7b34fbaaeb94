#pragma once

#include <string>

#include "common/event/event_target_collector.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Turns a buff into an event: when the touched object's BuffTargetCollector leads to a buff
// target holding `buffName` and its EventTargetCollector names an event target or a graph
// host, that buff ends and `eventName` is fired on the touched object.
class BuffToEventOnTrigger : public Base {
  public:
    std::string buffName;
    std::string eventName;
    // The collectors of the last touched object, or nothing.
    Platform::Ref<Buff::BuffTargetCollector> buffTargetCol;
    Platform::Ref<Common::Event::EventTargetCollector> eventTargetCol;

    void OnBulletTrigger(Platform::Collider2D& other) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
