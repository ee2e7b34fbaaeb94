#pragma once

#include <exception>
#include <vector>

#include "platform/tasks/task.h"

namespace Platform {

namespace detail {

// After every task completed: throws the first failure in list order, else TaskCanceledError
// when one was canceled. Every failure counts as observed.
template <class T>
void ThrowFirstFailure(const std::vector<Task<T>>& tasks) {
    std::exception_ptr first;
    bool canceled = false;
    for (const Task<T>& task : tasks) {
        std::exception_ptr error = task.exception();
        if (error && !first) {
            first = error;
        }
        canceled = canceled || task.IsCanceled();
    }
    if (first) {
        std::rethrow_exception(first);
    }
    if (canceled) {
        throw TaskCanceledError();
    }
}

template <class T>
TaskAwaiter<T, true> Settled(const Task<T>& task) {
    return TaskAwaiter<T, true>(TaskAccess::State(task));
}

}  // namespace detail

// Completes once every task completed, with their values in list order. Fails with the first
// failure in list order, else ends canceled when one was canceled. Never completes when one
// of them never does.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const Task<T>& task : tasks) {
        co_await detail::Settled(task);
    }
    detail::ThrowFirstFailure(tasks);
    std::vector<T> values;
    values.reserve(tasks.size());
    for (const Task<T>& task : tasks) {
        values.push_back(task.result());
    }
    co_return values;
}

// The same for tasks without a value.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace Platform
