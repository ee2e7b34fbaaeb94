#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/tasks/task.h"

namespace Platform {

// The producer side of a task that code other than a coroutine completes. Copies share the
// task. When the last copy goes without having completed it, the task is abandoned: it never
// completes, and the coroutine awaiting it is destroyed rather than left waiting forever.
// Completing resumes the awaiting coroutine at once, inside the Try call. Main thread only.
template <class T = void>
class CompletionSource {
  public:
    // A source with a new pending task.
    CompletionSource() = default;

    // The task it completes; the same one for every call.
    Task<T> task() const { return detail::TaskAccess::Make(state_.ref()); }

    // Each of these completes the task and returns true, or returns false (and changes
    // nothing) when it was already completed.
    template <class U = T>
    requires(!std::is_void_v<T>) bool TrySetResult(U&& value) {
        return Complete([&] {
            state_->value.emplace(std::forward<U>(value));
            return state_->Succeed();
        });
    }
    bool TrySetResult() requires std::is_void_v<T> {
        return Complete([&] { return state_->Succeed(); });
    }
    // A TaskCanceledError ends the task canceled rather than failed.
    bool TrySetException(std::exception_ptr error) {
        return Complete([&] { return state_->Fail(std::move(error)); });
    }
    bool TrySetCanceled() {
        return Complete([&] { return state_->Cancel(); });
    }

  private:
    template <class End>
    bool Complete(End&& end) {
        if (!state_->pending()) {
            return false;
        }
        end().resume();
        return true;
    }

    detail::ProducerRef<T> state_;
};

}  // namespace Platform
