#pragma once

#include <string>

#include "common/event/func/base.h"
#include "gameplay/hub/env.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// A relay that raises the graph custom event `eventName` on the hero's scene object whenever
// one of its listened names is heard while it is enabled.
class TriggerPlayerGraphOnEvent : public Common::Event::Func::Base {
  public:
    // Taken when created.
    Platform::Ref<Env> env;
    std::string eventName;

    void OnCreate() override;
    void ProcessEvent(const Platform::Value& arg) override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
