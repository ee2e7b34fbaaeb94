/*
 * Counts the environments that use the JavaScript engine and ties its start and stop to that count
 * and to process exit. One mutex guards the shared count and flags: the first acquire starts the
 * engine and registers an exit hook, and whichever comes later, that hook or the final release,
 * shuts it down. Each successful acquire must be paired with one release.
 */
#include "platform/js/engine_init.h"

#include <js/Initialization.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Platform::Js {
namespace {

struct EngineState {
    std::mutex mutex;
    int users = 0;
    bool initialised = false;
    bool exiting = false;  // the exit hook ran while environments were still alive
    bool shutDown = false;
};

EngineState& State() {
    static EngineState* state = new EngineState;  // outlives every static destructor
    return *state;
}

void ShutDownLocked(EngineState& state) {
    if (state.initialised && !state.shutDown) {
        JS_ShutDown();
        state.shutDown = true;
    }
}

void OnExit() {
    EngineState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.users == 0) {
        ShutDownLocked(state);
    } else {
        state.exiting = true;  // the last ReleaseEngine shuts down
    }
}

}  // namespace

void AcquireEngine() {
    EngineState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.shutDown) {
        throw std::runtime_error("the JavaScript engine has been shut down for this process");
    }
    if (!state.initialised) {
        // A failed start throws before the count is raised, so the caller owes no ReleaseEngine.
        if (const char* failure = JS_InitWithFailureDiagnostic()) {
            throw std::runtime_error(std::string("the JavaScript engine failed to start: ") +
                                     failure);
        }
        state.initialised = true;
        std::atexit(OnExit);
    }
    ++state.users;
}

void ReleaseEngine() {
    EngineState& state = State();
    std::lock_guard lock(state.mutex);
    if (--state.users == 0 && state.exiting) {
        ShutDownLocked(state);
    }
}

}  // namespace Platform::Js
