#pragma once

#include <utility>

namespace ScriptHost::detail {

// Calls `callback` if set, through a copy: a script may reassign or clear the very field while
// its function runs, which must not destroy the function under the call.
template <class Callback, class... Args>
void CallIfSet(const Callback& callback, Args&&... args) {
    if (callback) {
        Callback call = callback;  // NOLINT(performance-unnecessary-copy-initialization)
        call(std::forward<Args>(args)...);
    }
}

}  // namespace ScriptHost::detail
