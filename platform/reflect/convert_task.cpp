/*
 * Calls a task's completion hook inside a catch-all, because an exception leaving a noexcept
 * function would terminate the process.
 */
#include "platform/reflect/convert_task.h"

#include "platform/core/world.h"

namespace Platform::Reflect {

void RunCompletion(const TaskCompletion& done, const TaskEnd& end) noexcept {
    try {
        done(end);
    } catch (...) {
        World::ReportFailure("task completion hook", std::current_exception());
    }
}

}  // namespace Platform::Reflect
