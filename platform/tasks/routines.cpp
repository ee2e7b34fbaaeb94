/*
 * Runs coroutines for host components from a list of records. Start moves a body's frame into a
 * record and resumes it at once; a co_await that has to wait notes its condition in the record,
 * and a later RunPass resumes the routine once IsDue agrees. A routine leaves through Finish when
 * its body returns or throws, or through Drop when it is stopped, and both lead to Retire. Retired
 * records stay listed, marked over, until a pass ends, so references and indexes hold while bodies
 * run.
 */
#include "platform/tasks/routines.h"

#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/due_time.h"
#include "platform/tasks/scheduler.h"
#include "platform/tasks/unhandled_failures.h"

namespace Platform {
namespace detail {

// One started routine. Its frame belongs to it alone: whatever the routine waits for, only
// Routines resumes or destroys it.
struct RoutineRecord {
    enum class Wait : uint8_t { None, NextFrame, FrameEnd, GameTime, RealTime, Task };

    Routines* owner = nullptr;
    uint64_t id = 0;
    Ref<Component> host;  // never assigned for a routine tied to no host
    // The host's stopCount() at the start; a different count later means it stopped, even if it
    // runs again.
    uint64_t hostStops = 0;
    std::coroutine_handle<RoutinePromise> frame;
    std::optional<CompletionSource<void>> done;
    Wait wait = Wait::None;
    int64_t dueFrame = 0;
    // Measured on time() for GameTime and on unscaledTime() for RealTime; other waits ignore it.
    double dueTime = 0;
    bool taskEnded = false;
    bool running = false;
    bool stopRequested = false;
    bool over = false;  // ended or stopped; removed after the pass
};

void SuspendOn(RoutineRecord& routine, RoutineWait wait) {
    routine.owner->Schedule(routine, wait);
}

void SuspendOnTask(RoutineRecord& routine) {
    routine.wait = RoutineRecord::Wait::Task;
    // Cleared before the awaiter registers with the task, or the end of an earlier task would
    // count for this one.
    routine.taskEnded = false;
}

void TaskEndedFor(RoutineRecord& routine) {
    // Only a note: resuming is left to a pass, so the body does not run inside the code that
    // completed the task.
    routine.taskEnded = true;
}

void TaskAbandonedFor(RoutineRecord& routine) {
    routine.owner->Drop(routine);
}

}  // namespace detail

namespace {

using detail::RoutineRecord;

Routine WaitRealTime(double seconds) {
    co_await RealSeconds(seconds);
}

}  // namespace

void RoutineHandle::Stop() const {
    if (Component* host = host_.get()) {
        host->world().GetSystem<Scheduler>().routines().Stop(id_);
    }
}

Routines::Routines(World& world) : world_(world) {}

Routines::~Routines() {
    for (size_t i = 0; i < records_.size(); ++i) {
        Drop(*records_[i]);
    }
}

RoutineHandle Routines::Start(Component& host, Routine body) {
    if (!host.isActiveAndEnabled()) {
        Log::WarningF("A routine was not started: '{}' ({}) is not running", host.entity().name(),
                      host.typeName());
        // Ids start at 1, so Stop finds no record for id 0. The temporary source dies here, which
        // abandons the task.
        return RoutineHandle(host, 0, CompletionSource<void>().task());
    }
    RoutineRecord& routine = Add(body, &host);
    // Taken before Resume, because a body that returns without waiting is retired there, which
    // empties done.
    RoutineHandle handle(host, routine.id, routine.done->task());
    Resume(routine);
    return handle;
}

Task<void> Routines::RealTimeDelay(double seconds) {
    Routine body = WaitRealTime(seconds);
    RoutineRecord& routine = Add(body, nullptr);
    Task<void> task = routine.done->task();
    Resume(routine);
    return task;
}

void Routines::Stop(uint64_t id) {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [id](const auto& routine) { return routine->id == id; });
    if (it != records_.end()) {
        Drop(**it);
    }
}

RoutineRecord& Routines::Add(Routine& body, Component* host) {
    auto routine = std::make_unique<RoutineRecord>();
    routine->owner = this;
    routine->id = nextId_++;
    routine->frame = body.Release();
    routine->frame.promise().record = routine.get();
    routine->done.emplace();
    if (host) {
        routine->host = host;
        routine->hostStops = host->stopCount();
        ++perHost_[routine->host];
    }
    records_.push_back(std::move(routine));
    return *records_.back();
}

void Routines::Schedule(RoutineRecord& routine, RoutineWait wait) {
    const Time& time = world_.time();
    const int64_t frame = time.frameCount();
    // Even a wait of 0 seconds lasts until the next tick: awaited in frame 10, it is due from
    // frame 11. Without this, a routine started during a pass could be resumed again by that same
    // pass.
    routine.dueFrame = frame + 1;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            routine.wait = RoutineRecord::Wait::NextFrame;
            break;
        case RoutineWait::Kind::FrameEnd: {
            routine.wait = RoutineRecord::Wait::FrameEnd;
            FramePhase phase = world_.phase();
            // Step 8 is still ahead in this tick, so a wait begun in frame 10 can end in frame 10;
            // begun during step 8, it keeps 11.
            if (phase != FramePhase::EndOfFrame && phase != FramePhase::BetweenTicks) {
                routine.dueFrame = frame;
            }
            break;
        }
        case RoutineWait::Kind::GameTime:
            routine.wait = RoutineRecord::Wait::GameTime;
            routine.dueTime = time.time() + detail::WaitLength(wait.seconds);
            break;
        case RoutineWait::Kind::RealTime:
            routine.wait = RoutineRecord::Wait::RealTime;
            routine.dueTime = time.unscaledTime() + detail::WaitLength(wait.seconds);
            break;
    }
}

void Routines::Resume(RoutineRecord& routine) {
    routine.wait = RoutineRecord::Wait::None;
    routine.running = true;
    routine.frame.resume();
    routine.running = false;
    // Checked first, so a body that returns after a stop request still ends normally and completes
    // its task.
    if (routine.frame.done()) {
        Finish(routine);
    } else if (routine.stopRequested || HostStopped(routine)) {
        Drop(routine);
    }
}

void Routines::RunUpdate() {
    RunPass(false);
}

void Routines::RunFrameEnd() {
    RunPass(true);
}

void Routines::RunPass(bool frameEnd) {
    // Routines started during the pass are appended and looked at too; none is due yet.
    for (size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord& routine = *records_[i];
        if (routine.over) {
            continue;
        }
        if (HostStopped(routine)) {
            Drop(routine);
        } else if (IsDue(routine, frameEnd)) {
            Resume(routine);
        }
    }
    std::erase_if(records_, [](const auto& routine) { return routine->over; });
}

bool Routines::IsDue(const RoutineRecord& routine, bool frameEnd) const {
    const Time& time = world_.time();
    const bool frameReached = time.frameCount() >= routine.dueFrame;
    switch (routine.wait) {
        case RoutineRecord::Wait::FrameEnd:
            return frameEnd && frameReached;
        case RoutineRecord::Wait::NextFrame:
            return !frameEnd && frameReached;
        case RoutineRecord::Wait::GameTime:
            // With dueTime 2.5, a clock at 2.4999995 is enough, as Reached allows 1e-6.
            return !frameEnd && frameReached && detail::Reached(time.time(), routine.dueTime);
        case RoutineRecord::Wait::RealTime:
            return !frameEnd && frameReached &&
                   detail::Reached(time.unscaledTime(), routine.dueTime);
        case RoutineRecord::Wait::Task:
            // No frame test: a task ended earlier in this same pass already lets a routine further
            // down the list go on.
            return !frameEnd && routine.taskEnded;
        case RoutineRecord::Wait::None:
            break;
    }
    return false;
}

bool Routines::HostStopped(const RoutineRecord& routine) const {
    // A destroyed host and no host both give null from get(); wasAssigned() tells them apart.
    if (!routine.host.wasAssigned()) {
        return false;
    }
    Component* host = routine.host.get();
    return !host || host->stopCount() != routine.hostStops;
}

void Routines::Finish(RoutineRecord& routine) {
    std::exception_ptr failure = std::move(routine.frame.promise().failure);
    // This copy outlives Retire, which resets the record's own source; without it the task would
    // be abandoned before its result is set. Retiring first means that code woken by the result
    // finds the routine over.
    CompletionSource<void> done = *routine.done;
    Retire(routine);
    if (!failure) {
        done.TrySetResult();
        return;
    }
    CountUnhandledTaskFailure();
    if (Component* host = routine.host.get()) {
        World::ReportHookFailure(*host, "routine", failure);
    } else {
        World::ReportFailure("routine", failure);
    }
    done.TrySetException(failure);
    (void)done.task().exception();  // logged above, so not an unobserved failure
}

void Routines::Drop(RoutineRecord& routine) {
    if (routine.over) {
        return;
    }
    // The frame of a running coroutine must not be destroyed; Resume drops the routine once it has
    // suspended.
    if (routine.running) {
        routine.stopRequested = true;
        return;
    }
    Retire(routine);
}

void Routines::Retire(RoutineRecord& routine) {
    // Set first: destructors run by destroy() below may stop this routine again, and Drop must
    // then return at once.
    routine.over = true;
    if (routine.host.wasAssigned()) {
        auto it = perHost_.find(routine.host);
        if (--it->second == 0) {
            perHost_.erase(it);
        }
    }
    // Destroying the frame destroys what its locals produce (the sources of waits), which
    // abandons their tasks and so destroys the coroutines awaiting them, link by link.
    std::exchange(routine.frame, {}).destroy();
    routine.done.reset();  // abandons the routine's own task unless it completed
}

void Routines::HostDestroyed(Component& host) {
    const Ref<Component> key(&host);
    if (!perHost_.contains(key)) {
        return;
    }
    // By index, since destructors in a dropped frame may start routines and so grow records_.
    for (size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord& routine = *records_[i];
        if (!routine.over && routine.host == key) {
            Drop(routine);
        }
    }
}

}  // namespace Platform
