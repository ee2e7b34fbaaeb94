/*
 * Waits in list order, so a failure surfaces only after the last task completed.
 */
#include "platform/tasks/when_all.h"

namespace Platform {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (const Task<void>& task : tasks) {
        co_await detail::Settled(task);
    }
    detail::ThrowFirstFailure(tasks);
}

}  // namespace Platform
