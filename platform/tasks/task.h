#pragma once

#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/tasks/task_state.h"

namespace Platform {

template <class T>
class Task;

namespace detail {

template <class T>
class TaskPromise;

// Lets the task machinery (promises, sources, awaiters) reach a task's state.
struct TaskAccess {
    template <class T>
    static const StateRef<T>& State(const Task<T>& task) {
        if (!task.state_) {
            throw std::logic_error("an empty task was used");
        }
        return task.state_;
    }
    template <class T>
    static Task<T> Make(StateRef<T> state) {
        return Task<T>(std::move(state));
    }
};

// What every waiter on a task holds: the state while suspended, and the result after.
template <class T>
class TaskAwaiterBase : public TaskWaiter {
  public:
    explicit TaskAwaiterBase(StateRef<T> state) : state_(std::move(state)) {}
    TaskAwaiterBase(const TaskAwaiterBase&) = delete;
    TaskAwaiterBase& operator=(const TaskAwaiterBase&) = delete;
    ~TaskAwaiterBase() { state_->RemoveWaiter(*this); }

    bool await_ready() const noexcept { return state_->ended(); }

  protected:
    bool abandoned() const { return state_->status() == TaskStatus::Abandoned; }
    void Wait() { state_->SetWaiter(*this); }
    T Result() {
        state_->ThrowUnlessSucceeded();
        if constexpr (!std::is_void_v<T>) {
            return *state_->value;
        }
    }

  private:
    StateRef<T> state_;
};

// Suspends a coroutine on a task. The state then owns the suspended coroutine: it resumes it
// when the task ends and destroys it when the task is abandoned, so a chain of coroutines
// waiting on work that can never finish is freed link by link. With `Settle`, resuming yields
// nothing and never throws (the task is left for the caller to inspect).
template <class T, bool Settle = false>
class TaskAwaiter final : public TaskAwaiterBase<T> {
  public:
    using TaskAwaiterBase<T>::TaskAwaiterBase;

    void await_suspend(std::coroutine_handle<> awaiting) {
        if (this->abandoned()) {
            awaiting.destroy();  // destroys this awaiter too: touch nothing after
            return;
        }
        awaiting_ = awaiting;
        this->Wait();
    }
    decltype(auto) await_resume() {
        if constexpr (!Settle) {
            return this->Result();
        }
    }

  private:
    std::coroutine_handle<> TaskEnded() override { return awaiting_; }
    void TaskAbandoned() override {
        std::coroutine_handle<> awaiting = awaiting_;
        awaiting.destroy();
    }

    std::coroutine_handle<> awaiting_;
};

}  // namespace detail

// A task of T: the result of a coroutine returning Task<T> or of a CompletionSource<T>.
// Eager: a coroutine runs at once up to its first suspension. Copies share one task. One
// coroutine at a time may await it; when the task can never complete (every producer went
// away), that coroutine is destroyed, never resumed. Main thread only.
template <class T = void>
class Task {
  public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task with no state; only valid() and assignment may be used on it.
    Task() = default;

    bool valid() const { return static_cast<bool>(state_); }
    // True once it succeeded, failed or was canceled.
    bool IsCompleted() const { return State()->ended(); }
    bool IsFaulted() const { return State()->status() == detail::TaskStatus::Failed; }
    bool IsCanceled() const { return State()->status() == detail::TaskStatus::Canceled; }
    // The value of a completed task (nothing for Task<void>), alive as long as the task; rethrows
    // its failure or throws TaskCanceledError. Before completion: std::logic_error.
    decltype(auto) result() const {
        State()->ThrowUnlessSucceeded();
        if constexpr (!std::is_void_v<T>) {
            return static_cast<const T&>(*State()->value);
        }
    }
    // The failure of a faulted task, otherwise nullptr. Reading it counts as observing it.
    std::exception_ptr exception() const { return IsFaulted() ? State()->TakeError() : nullptr; }

    // Suspends until the task completes, then yields result() (a copy of the value).
    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(State()); }

  private:
    friend struct detail::TaskAccess;
    explicit Task(detail::StateRef<T> state) : state_(std::move(state)) {}
    const detail::StateRef<T>& State() const { return detail::TaskAccess::State(*this); }

    detail::StateRef<T> state_;
};

namespace detail {

template <class T>
class TaskPromiseBase {
  public:
    Task<T> get_return_object() { return TaskAccess::Make(state_.ref()); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept { return Finisher{}; }
    void unhandled_exception() noexcept { failure_ = std::current_exception(); }

  protected:
    ProducerRef<T> state_;

  private:
    // Frees the frame, then ends the task and hands over to the coroutine awaiting it.
    struct Finisher {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(
            std::coroutine_handle<TaskPromise<T>> frame) noexcept {
            TaskPromiseBase& promise = frame.promise();
            ProducerRef<T> state = std::move(promise.state_);
            std::exception_ptr failure = std::move(promise.failure_);
            frame.destroy();
            return failure ? state->Fail(std::move(failure)) : state->Succeed();
        }
        void await_resume() noexcept {}
    };

    std::exception_ptr failure_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
  public:
    template <class U = T>
    void return_value(U&& value) {
        this->state_->value.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
  public:
    void return_void() noexcept {}
};

}  // namespace detail
}  // namespace Platform
