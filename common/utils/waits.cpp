/*
 * Offers two kinds of wait. Delay and DelayFrame run a routine on a host component and complete a
 * task from it, so stopping the routine abandons the task. UnScaledDelay waits on the world's
 * scheduler in real time and reports afterwards whether its host still exists.
 */
#include "common/utils/waits.h"

#include <stdexcept>
#include <utility>

#include "platform/core/checked.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/scheduler.h"

namespace Common::Utils {
namespace {

using Platform::CompletionSource;
using Platform::Component;
using Platform::Routine;
using Platform::Task;

// The routine of a hosted wait; when it is stopped, `done` goes with its frame and the task
// is abandoned.
Routine Wait(Platform::RoutineWait wait, CompletionSource<bool> done) {
    co_await wait;
    done.TrySetResult(true);
}

CoroutineTask StartWait(Component* host, Platform::RoutineWait wait, const char* operation) {
    CompletionSource<bool> done;
    // The task is taken before `done` moves into the routine.
    Task<bool> task = done.task();
    if (!host) {
        Platform::Log::ErrorF("{}: no host component; the wait never completes", operation);
        return {{}, std::move(task)};
    }
    return {Platform::StartRoutine(*host, Wait(wait, std::move(done))), std::move(task)};
}

// The host is held by Ref because it may be destroyed during the wait; the result is then false,
// as it is when no host was given.
Task<bool> HostAfter(Task<void> elapsed, Platform::Ref<Component> host) {
    co_await elapsed;
    co_return static_cast<bool>(host);
}

}  // namespace

CoroutineTask Delay(Component* host, float time) {
    return StartWait(host, Platform::GameSeconds(time), "Delay");
}

CoroutineTask DelayFrame(Component* host) {
    return StartWait(host, Platform::FrameEnd(), "DelayFrame");
}

Task<bool> UnScaledDelay(Component* host, float time) {
    // The negated test also rejects NaN.
    if (!(time >= 0)) {
        throw std::invalid_argument("UnScaledDelay: the time must be 0 or more seconds");
    }
    // Without a host the current world supplies the scheduler.
    Platform::World* world = host ? &host->world() : Platform::World::Current();
    if (!world) {
        throw std::logic_error("UnScaledDelay: there is no world");
    }
    // Cuts to whole milliseconds: 1.2345 seconds waits 1.234.
    const int32_t milliseconds = Platform::TruncateToInt(time * 1000.0f);
    Task<void> elapsed =
        world->GetSystem<Platform::Scheduler>().routines().RealTimeDelay(milliseconds / 1000.0);
    return HostAfter(std::move(elapsed), Platform::Ref<Component>(host));
}

}  // namespace Common::Utils
