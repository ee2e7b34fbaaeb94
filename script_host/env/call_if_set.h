#pragma once

#include <utility>

#include "platform/core/delegate.h"

namespace ScriptHost::detail {

// True when `id` is a script function's whose environment has been disposed.
bool OfDisposedEnvironment(const Platform::CallableId& id);

// Calls `callback` if set, through a copy: a script may reassign or clear the very field while
// its function runs, which must not destroy the function under the call. A script function of
// an environment that has been disposed is not called: nothing of that bundle runs any more.
template <class Callback, class... Args>
void CallIfSet(const Callback& callback, Args&&... args) {
    if (callback && !OfDisposedEnvironment(callback.id())) {
        Callback call = callback;  // NOLINT(performance-unnecessary-copy-initialization)
        call(std::forward<Args>(args)...);
    }
}

}  // namespace ScriptHost::detail
