#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Platform {

// What awaiting (or reading the result of) a canceled task throws; tells cancellation apart
// from failure. A task coroutine that lets it escape ends canceled, not failed.
class TaskCanceledError : public std::runtime_error {
  public:
    TaskCanceledError() : std::runtime_error("the task was canceled") {}
};

namespace detail {

// The one thing suspended on a task. The state calls exactly one of the two, once.
class TaskWaiter {
  public:
    // The task ended; returns the coroutine to resume now (a no-op handle for none).
    virtual std::coroutine_handle<> TaskEnded() = 0;
    // Every producer went away without ending the task: it can never end.
    virtual void TaskAbandoned() = 0;

  protected:
    ~TaskWaiter() = default;
};

enum class TaskStatus : uint8_t { Pending, Succeeded, Failed, Canceled, Abandoned };

// The shared state of one task, counted twice. References (tasks, sources, promises, awaiters)
// keep it in memory; when the last goes, a failure nobody observed is written to the error log.
// Producers (completion sources, the coroutine computing it) are what may still end it; when
// the last goes while it is pending, the task is abandoned and its waiter told, which destroys
// the coroutine suspended on it. Whoever calls End or Abandon holds a reference meanwhile.
class TaskStateBase {
  public:
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    void AddRef() { ++refs_; }
    void Release();
    void AddProducer() { ++producers_; }
    void ReleaseProducer();

    TaskStatus status() const { return status_; }
    bool pending() const { return status_ == TaskStatus::Pending; }
    // Succeeded, failed or canceled.
    bool ended() const { return !pending() && status_ != TaskStatus::Abandoned; }

    // Ends a pending task (a success stores its value first); returns the waiter's coroutine
    // for the caller to resume. A TaskCanceledError as `error` ends it canceled.
    std::coroutine_handle<> Succeed();
    std::coroutine_handle<> Fail(std::exception_ptr error);
    std::coroutine_handle<> Cancel();
    void Abandon();

    // One waiter at a time; a second is a usage error (std::logic_error).
    void SetWaiter(TaskWaiter& waiter);
    // Forgets `waiter` if it is still the one registered.
    void RemoveWaiter(TaskWaiter& waiter);

    // For an ended task: returns on success, rethrows a failure (now observed), throws
    // TaskCanceledError when canceled. Before the end: std::logic_error.
    void ThrowUnlessSucceeded();
    // The failure, or nullptr; reading it observes it.
    std::exception_ptr TakeError();

  protected:
    TaskStateBase() = default;
    virtual ~TaskStateBase() = default;

  private:
    std::coroutine_handle<> End(TaskStatus status);

    int refs_ = 0;
    int producers_ = 0;
    TaskStatus status_ = TaskStatus::Pending;
    bool observed_ = false;
    std::exception_ptr error_;
    TaskWaiter* waiter_ = nullptr;
};

template <class T>
class TaskState final : public TaskStateBase {
  public:
    std::optional<T> value;
};

template <>
class TaskState<void> final : public TaskStateBase {};

// A counted reference to a state.
template <class T>
class StateRef {
  public:
    StateRef() = default;
    explicit StateRef(TaskState<T>* state) : state_(state) {
        if (state_) {
            state_->AddRef();
        }
    }
    StateRef(const StateRef& other) : StateRef(other.state_) {}
    StateRef(StateRef&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    StateRef& operator=(StateRef other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~StateRef() {
        if (state_) {
            state_->Release();
        }
    }

    TaskState<T>* get() const { return state_; }
    TaskState<T>* operator->() const { return state_; }
    explicit operator bool() const { return state_ != nullptr; }

  private:
    TaskState<T>* state_ = nullptr;
};

// A reference that also counts as a producer: dropping the last one of a pending task
// abandons it.
template <class T>
class ProducerRef {
  public:
    // A new pending state.
    ProducerRef() : ref_(new TaskState<T>()) { ref_->AddProducer(); }
    ProducerRef(const ProducerRef& other) : ref_(other.ref_) {
        if (ref_) {
            ref_->AddProducer();
        }
    }
    ProducerRef(ProducerRef&& other) noexcept = default;
    ProducerRef& operator=(ProducerRef other) noexcept {
        std::swap(ref_, other.ref_);
        return *this;
    }
    ~ProducerRef() {
        if (ref_) {
            ref_->ReleaseProducer();  // while ref_ still holds the state
        }
    }

    const StateRef<T>& ref() const { return ref_; }
    TaskState<T>* operator->() const { return ref_.get(); }

  private:
    StateRef<T> ref_;
};

}  // namespace detail
}  // namespace Platform
