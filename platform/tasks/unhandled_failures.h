#pragma once

#include <cstdint>

namespace Platform {

// Failures of tasks and routines that nothing handled and that went to the error log instead
// (an unobserved task failure, a routine that threw), counted for the whole process. The
// runner fails a run during which the count grew. Main thread only.
int64_t UnhandledTaskFailures();
// Counts one such failure; called where it is logged.
void CountUnhandledTaskFailure();

}  // namespace Platform
