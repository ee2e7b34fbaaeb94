/*
 * Keeps the outcome of one task and hands it to whatever waits for it. Succeed, Fail and Cancel
 * lead to End, which records the status and returns the waiter's coroutine for the caller to
 * resume, while Abandon tells the waiter directly. Both counters are plain integers without
 * locking, so a state must stay on one thread.
 */
#include "platform/tasks/task_state.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/unhandled_failures.h"

namespace Platform::detail {
namespace {

// An exception_ptr reveals the type it holds by being rethrown, so `error` must not be null here.
bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void TaskStateBase::Release() {
    if (--refs_ > 0) {
        return;
    }
    // Last chance to report: a failure read through ThrowUnlessSucceeded or TakeError has
    // observed_ set and is skipped.
    if (status_ == TaskStatus::Failed && !observed_) {
        Log::ErrorF("Unobserved task failure: {}", World::Describe(error_));
        CountUnhandledTaskFailure();
    }
    delete this;
}

void TaskStateBase::ReleaseProducer() {
    if (--producers_ == 0 && pending()) {
        Abandon();
    }
}

std::coroutine_handle<> TaskStateBase::End(TaskStatus status) {
    status_ = status;
    // Unhooked before the call, so a registered waiter is told at most once.
    TaskWaiter* waiter = std::exchange(waiter_, nullptr);
    if (!waiter) {
        return std::noop_coroutine();
    }
    return waiter->TaskEnded();
}

std::coroutine_handle<> TaskStateBase::Succeed() {
    return End(TaskStatus::Succeeded);
}

std::coroutine_handle<> TaskStateBase::Fail(std::exception_ptr error) {
    if (IsCancellation(error)) {
        return Cancel();
    }
    error_ = std::move(error);
    return End(TaskStatus::Failed);
}

std::coroutine_handle<> TaskStateBase::Cancel() {
    return End(TaskStatus::Canceled);
}

void TaskStateBase::Abandon() {
    if (!pending()) {
        return;
    }
    // Set first, so the waiter already sees an abandoned task when it is told.
    status_ = TaskStatus::Abandoned;
    if (TaskWaiter* waiter = std::exchange(waiter_, nullptr)) {
        waiter->TaskAbandoned();
    }
}

void TaskStateBase::SetWaiter(TaskWaiter& waiter) {
    if (waiter_) {
        throw std::logic_error("a task was awaited while another waiter was suspended on it");
    }
    waiter_ = &waiter;
}

void TaskStateBase::RemoveWaiter(TaskWaiter& waiter) {
    if (waiter_ == &waiter) {
        waiter_ = nullptr;
    }
}

void TaskStateBase::ThrowUnlessSucceeded() {
    switch (status_) {
        case TaskStatus::Succeeded:
            return;
        case TaskStatus::Failed:
            observed_ = true;
            std::rethrow_exception(error_);
        case TaskStatus::Canceled:
            throw TaskCanceledError();
        case TaskStatus::Pending:
        case TaskStatus::Abandoned:
            break;
    }
    throw std::logic_error("the result of a task was read before the task completed");
}

std::exception_ptr TaskStateBase::TakeError() {
    observed_ = true;
    return error_;
}

}  // namespace Platform::detail
