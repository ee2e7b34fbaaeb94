/*
 * Keeps a plain, unsynchronised counter that starts at zero and only goes up.
 */
#include "platform/tasks/unhandled_failures.h"

namespace Platform {
namespace {

int64_t gUnhandled = 0;

}  // namespace

int64_t UnhandledTaskFailures() {
    return gUnhandled;
}

void CountUnhandledTaskFailure() {
    ++gUnhandled;
}

}  // namespace Platform
