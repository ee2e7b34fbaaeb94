/*
 * Fires an emitter and then a list of events, again and again, while the component is enabled.
 * OnEnable looks the emitter up and chooses between a fixed period, run by the scheduler, and a
 * random one, where FireRandom schedules itself anew after each firing. Both modes end in Fire,
 * and OnDisable stops either. Without an emitter at enabling, no timer starts.
 */
#include "gameplay/skill/func/bullet/special/interval_emit.h"

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/hub/env.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/checked.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Skill::Func::Bullet::Special {

namespace {
// Both modes schedule under this one name, so the single CancelInvoke in OnDisable covers them.
constexpr const char* kFireCall = "IntervalEmit";
constexpr float kFirstDelay = 0.1f;

// Seconds for the scheduler: a NaN or infinite period waits as long as a period of 0.
float Seconds(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
}  // namespace

void IntervalEmit::OnCreate() {
    emitPos = Platform::Ref<EmitPos>(entity().GetComponent<EmitPos>());
    eventTarget = Platform::Ref<Common::Event::EventTarget>(
        entity().GetComponent<Common::Event::EventTarget>());
    env = Platform::Ref<Env>(Env::ins());
}

void IntervalEmit::OnEnable() {
    Env* hub = env.get();
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Emitter>();
    Emitter* source = emitter.get();
    if (!source) {
        return;
    }
    // Cleared before "coolDown" is read below, so the period does not come from a value cached
    // earlier.
    source->attr.Clear();
    if (ranRange.enable) {
        FireRandom();
        return;
    }
    // "coolDown" is in milliseconds: 1500 gives 1.5 s. The period is fixed here, so a later change
    // of the attribute takes effect only at the next enabling.
    float period = Seconds(source->GetAttr("coolDown") / 1000.0f);
    Platform::InvokeRepeating(*this, kFireCall, kFirstDelay, period, [this] { Fire(); });
}

void IntervalEmit::OnDisable() {
    Platform::CancelInvoke(*this, kFireCall);
}

void IntervalEmit::FireRandom() {
    // Cleared before each random firing, so "num" is read afresh; the fixed timer clears the cache
    // only when enabled.
    if (Emitter* source = emitter.get()) {
        source->attr.Clear();
    }
    Fire();
    // A delay of 0 still waits for the next frame.
    Platform::Invoke(*this, kFireCall, Seconds(ranRange.val()), [this] { FireRandom(); });
}

void IntervalEmit::Fire() {
    if (Emitter* source = emitter.get()) {
        Platform::Entity* point = nullptr;
        // An empty list or a first point that is gone leaves `point` null, and the volley starts
        // from this object instead.
        if (EmitPos* points = emitPos.get(); points && !points->pos.empty()) {
            point = points->pos.front().get();
        }
        glm::vec3 from = point ? point->transform().position() : entity().transform().position();
        source->CreateAimBullet(from, Platform::TruncateToInt(source->GetAttr("num")));
        SpecialStats::ins().Note(SpecialFamily::Emit);
    }
    // Only locals from here on: a listener may change `eventNames` or destroy the hub.
    const Platform::Ref<Common::Event::EventTarget> target = eventTarget;
    if (!target) {
        return;
    }
    const std::vector<std::string> names = eventNames;
    // The target is tested again before each name, so the loop stops once a listener has destroyed
    // it.
    for (auto it = names.rbegin(); it != names.rend() && target; ++it) {
        target->Trigger(*it);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
