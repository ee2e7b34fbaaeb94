#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/frame_system.h"
#include "platform/tasks/delayed_calls.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/routines.h"

namespace Platform {

// The frame system behind routines, waits and delayed calls: in step 5 it runs due routines,
// then due delayed calls; in step 8 the routines waiting for the end of the frame. Reach it
// with World::GetSystem<Scheduler>() or through the shorthands below.
class Scheduler final : public FrameSystem {
  public:
    explicit Scheduler(World& world) : routines_(world), calls_(world) {}

    Routines& routines() { return routines_; }
    DelayedCalls& calls() { return calls_; }

    void Update() override;
    void EndOfFrame() override;
    void ComponentDestroyed(Component& component) override;

  private:
    Routines routines_;
    DelayedCalls calls_;
};

// Shorthands that go through the host's world; see Routines and DelayedCalls.
RoutineHandle StartRoutine(Component& host, Routine body);
void Invoke(Component& host, std::string name, float delay, std::function<void()> call);
void InvokeRepeating(Component& host, std::string name, float delay, float interval,
                     std::function<void()> call);
void CancelInvoke(Component& host, std::string_view name);
void CancelInvoke(Component& host);
bool IsInvoking(Component& host, std::string_view name);
bool IsInvoking(Component& host);

}  // namespace Platform
