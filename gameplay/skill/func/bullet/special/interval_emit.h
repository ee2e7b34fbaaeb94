#pragma once

#include <string>
#include <vector>

#include "common/event/event_target.h"
#include "common/func/random_range.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/emit_pos.h"
#include "platform/core/component.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// Fires emitter `emitterId` on a timer of game time while enabled: with `ranRange.enable` at
// once and then after a random delay from `ranRange` each time; otherwise 0.1 s after enabling
// and then every "coolDown" / 1000 s of the emitter (read when enabled). A period of 0 fires
// once a frame. Each firing aims a volley of the emitter's "num" from the first EmitPos point
// (or this object), then fires `eventNames` on the event target, last to first.
class IntervalEmit : public Platform::Component {
  public:
    std::vector<std::string> eventNames;
    int emitterId = 0;
    Common::Func::RandomRange ranRange;
    // Looked up in Env.emitters when enabled; missing when not registered.
    Platform::Ref<Emitter> emitter;
    // Found when the component is created; any may be missing.
    Platform::Ref<EmitPos> emitPos;
    Platform::Ref<Common::Event::EventTarget> eventTarget;
    Platform::Ref<Env> env;

    // One firing (see the class comment); nothing more than the events without an emitter.
    void Fire();

    void OnCreate() override;
    // Looks the emitter up, clears its attribute cache and starts the timer.
    void OnEnable() override;
    // Cancels every scheduled firing.
    void OnDisable() override;

  private:
    // Fires after clearing the emitter's cache, then schedules the next random firing.
    void FireRandom();
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
