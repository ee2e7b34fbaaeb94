#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tasks/routine.h"
#include "platform/tasks/task.h"

namespace Platform {

class World;

// Runs routines: coroutines hosted on components, resumed only in the world's frame phases
// (step 5 for NextFrame, GameSeconds, RealSeconds and tasks; step 8 for FrameEnd). A routine
// stops when its host stops running (disabled, deactivated or destroyed), even if the host
// runs again later: at the next pass (at once when the host is destroyed) its suspended frames
// are destroyed, never resumed, and its task never completes. Owned by the Scheduler system.
class Routines {
  public:
    explicit Routines(World& world);
    // Destroys the frames of the routines left.
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Starts `body` on `host` and runs it at once up to its first wait. A host that is not
    // running refuses it: the body never runs, its task never completes, a warning is logged.
    RoutineHandle Start(Component& host, Routine body);
    // A task that completes in the first step 5 of a later tick by which `seconds` of real time
    // have passed. Tied to no host: only the end of the world abandons it.
    Task<void> RealTimeDelay(double seconds);
    // Stops the routine with this id (see RoutineHandle::Stop).
    void Stop(uint64_t id);

    // The frame phases, called by the Scheduler: each first stops the routines whose host
    // stopped, then resumes those due.
    void RunUpdate();
    void RunFrameEnd();
    // Stops the host's routines before it is freed.
    void HostDestroyed(Component& host);

  private:
    friend void detail::SuspendOn(detail::RoutineRecord& routine, RoutineWait wait);
    friend void detail::TaskAbandonedFor(detail::RoutineRecord& routine);

    detail::RoutineRecord& Add(Routine& body, Component* host);
    void Schedule(detail::RoutineRecord& routine, RoutineWait wait);
    void Resume(detail::RoutineRecord& routine);
    void RunPass(bool frameEnd);
    bool IsDue(const detail::RoutineRecord& routine, bool frameEnd) const;
    bool HostStopped(const detail::RoutineRecord& routine) const;
    void Finish(detail::RoutineRecord& routine);
    // Stops a routine now, or at its next suspension if it is running.
    void Drop(detail::RoutineRecord& routine);
    void Retire(detail::RoutineRecord& routine);

    World& world_;
    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<detail::RoutineRecord>> records_;  // in start order
    std::unordered_map<Ref<Component>, int> perHost_;              // live routines per host
};

}  // namespace Platform
