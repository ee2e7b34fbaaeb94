/*
 * Passes the world's frame steps and the destruction of components on to the routines and the
 * delayed calls, and lets callers reach both through a host component. The shorthands hold no
 * state: each looks up the Scheduler of the host's world and forwards its arguments.
 */
#include "platform/tasks/scheduler.h"

#include <utility>

#include "platform/core/world.h"

namespace Platform {
namespace {

Scheduler& SchedulerOf(Component& host) {
    return host.world().GetSystem<Scheduler>();
}

}  // namespace

void Scheduler::Update() {
    routines_.RunUpdate();
    // Runs after the routines, so a due call that a routine cancels in this step is no longer
    // made.
    calls_.RunUpdate();
}

void Scheduler::EndOfFrame() {
    routines_.RunFrameEnd();
}

void Scheduler::ComponentDestroyed(Component& component) {
    routines_.HostDestroyed(component);
    calls_.HostDestroyed(component);
}

RoutineHandle StartRoutine(Component& host, Routine body) {
    // A Routine can only be moved; if the host refuses it, its frame is destroyed unrun.
    return SchedulerOf(host).routines().Start(host, std::move(body));
}

void Invoke(Component& host, std::string name, float delay, std::function<void()> call) {
    SchedulerOf(host).calls().Invoke(host, std::move(name), delay, std::move(call));
}

void InvokeRepeating(Component& host, std::string name, float delay, float interval,
                     std::function<void()> call) {
    SchedulerOf(host).calls().InvokeRepeating(host, std::move(name), delay, interval,
                                              std::move(call));
}

void CancelInvoke(Component& host, std::string_view name) {
    SchedulerOf(host).calls().CancelInvoke(host, name);
}

void CancelInvoke(Component& host) {
    SchedulerOf(host).calls().CancelInvoke(host);
}

bool IsInvoking(Component& host, std::string_view name) {
    return SchedulerOf(host).calls().IsInvoking(host, name);
}

bool IsInvoking(Component& host) {
    return SchedulerOf(host).calls().IsInvoking(host);
}

}  // namespace Platform
