#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Platform {

class Routines;

// A wait a routine can await; made by NextFrame, FrameEnd, GameSeconds and RealSeconds.
struct RoutineWait {
    enum class Kind : uint8_t { NextFrame, FrameEnd, GameTime, RealTime };
    Kind kind;
    double seconds = 0;
};

// Resumes in step 5 of the next tick.
inline RoutineWait NextFrame() {
    return {RoutineWait::Kind::NextFrame};
}
// Resumes in step 8 (end of frame) of the current tick; awaited during step 8 or between ticks,
// in step 8 of the next tick.
inline RoutineWait FrameEnd() {
    return {RoutineWait::Kind::FrameEnd};
}
// Resumes in the first step 5 of a later tick by which `seconds` of game time have passed;
// stands still at time scale 0. Negative or NaN counts as 0.
inline RoutineWait GameSeconds(double seconds) {
    return {RoutineWait::Kind::GameTime, seconds};
}
// The same in real time (World's unscaled time): time scale does not affect it.
inline RoutineWait RealSeconds(double seconds) {
    return {RoutineWait::Kind::RealTime, seconds};
}

namespace detail {

struct RoutineRecord;
// The scheduler's side of a suspension, called by the awaiters below (routines.cpp).
void SuspendOn(RoutineRecord& routine, RoutineWait wait);
void SuspendOnTask(RoutineRecord& routine);
void TaskEndedFor(RoutineRecord& routine);
void TaskAbandonedFor(RoutineRecord& routine);

class RoutinePromise;

class RoutineWaitAwaiter {
  public:
    explicit RoutineWaitAwaiter(RoutineWait wait) : wait_(wait) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> frame);
    void await_resume() const noexcept {}

  private:
    RoutineWait wait_;
};

// A routine suspended on a task. The routine stays the scheduler's: when the task ends the
// routine resumes in the next step 5 pass; when it is abandoned the routine stops.
template <class T>
class RoutineTaskAwaiter final : public TaskAwaiterBase<T> {
  public:
    using TaskAwaiterBase<T>::TaskAwaiterBase;

    void await_suspend(std::coroutine_handle<RoutinePromise> frame);
    decltype(auto) await_resume() { return this->Result(); }

  private:
    std::coroutine_handle<> TaskEnded() override {
        TaskEndedFor(*routine_);
        return std::noop_coroutine();
    }
    void TaskAbandoned() override { TaskAbandonedFor(*routine_); }

    RoutineRecord* routine_ = nullptr;
};

}  // namespace detail

// The return type of a routine body: a coroutine that a host component runs through
// Routines::Start (or StartRoutine). It may await NextFrame(), FrameEnd(), GameSeconds(),
// RealSeconds() and tasks, and nothing else. Lazy: the body runs only once started; a Routine
// dropped unstarted destroys its frame.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (frame_) {
            frame_.destroy();
        }
    }

    // False once the routine was started or moved from.
    explicit operator bool() const { return static_cast<bool>(frame_); }

  private:
    friend class detail::RoutinePromise;
    friend class Routines;
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(frame_, {}); }

    std::coroutine_handle<promise_type> frame_;
};

namespace detail {

class RoutinePromise {
  public:
    Routine get_return_object() {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // The scheduler sees the end, then frees the frame.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    RoutineWaitAwaiter await_transform(RoutineWait wait) { return RoutineWaitAwaiter(wait); }
    template <class T>
    RoutineTaskAwaiter<T> await_transform(const Task<T>& task) {
        return RoutineTaskAwaiter<T>(TaskAccess::State(task));
    }

    RoutineRecord* record = nullptr;
    std::exception_ptr failure;
};

inline void RoutineWaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> frame) {
    SuspendOn(*frame.promise().record, wait_);
}

template <class T>
void RoutineTaskAwaiter<T>::await_suspend(std::coroutine_handle<RoutinePromise> frame) {
    routine_ = frame.promise().record;
    if (this->abandoned()) {
        TaskAbandonedFor(*routine_);  // the routine is running: it stops once suspended
        return;
    }
    SuspendOnTask(*routine_);
    this->Wait();
}

}  // namespace detail

// The owner's handle on a started routine. Copyable; outlives the routine safely.
class RoutineHandle {
  public:
    RoutineHandle() = default;

    // Stops the routine: its suspended frames are destroyed, never resumed, and its task never
    // completes. Called from inside the routine, it takes effect at the routine's next wait
    // (a body that returns first ends normally). No effect once it ended or stopped.
    void Stop() const;
    // Completes when the body returns; fails with what it threw (already logged).
    const Task<void>& task() const { return task_; }

  private:
    friend class Routines;
    RoutineHandle(Component& host, uint64_t id, Task<void> task)
        : host_(&host), id_(id), task_(std::move(task)) {}

    Ref<Component> host_;
    uint64_t id_ = 0;
    Task<void> task_;
};

}  // namespace Platform
