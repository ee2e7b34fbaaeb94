/*
 * Keeps an ordered hook list for each start-up phase, with a flag telling whether that phase has
 * run. Add appends to the list and Run walks it, and both call hooks through RunHook, which turns
 * an exception into a report. The flag decides whether Add runs a hook at once or leaves it for
 * Run.
 */
#include "platform/startup/startup_hooks.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

struct Hook {
    std::string name;
    std::function<void()> run;
};

struct Phase {
    std::vector<Hook> hooks;
    bool ran = false;
};

std::array<Phase, 2>& Phases() {
    // Built on first use, so the lists exist even when Add is called during static initialisation.
    static std::array<Phase, 2> phases;
    return phases;
}

Phase& PhaseOf(StartupPhase phase) {
    return Phases()[static_cast<size_t>(phase)];
}

void RunHook(const Hook& hook) {
    try {
        hook.run();
    } catch (...) {
        World::ReportFailure("start-up hook " + hook.name, std::current_exception());
    }
}

}  // namespace

void StartupHooks::Add(StartupPhase phase, std::string name, std::function<void()> hook) {
    Phase& target = PhaseOf(phase);
    for (const Hook& existing : target.hooks) {
        if (existing.name == name) {
            Log::WarningF("StartupHooks: a hook named '{}' is already added; ignored", name);
            return;
        }
    }
    target.hooks.push_back({std::move(name), std::move(hook)});
    if (target.ran) {
        RunHook(target.hooks.back());
    }
}

void StartupHooks::Run(StartupPhase phase) {
    Phase& target = PhaseOf(phase);
    if (target.ran) {
        return;
    }
    // Set first, so a hook that calls Run for its own phase returns at once instead of starting
    // the list again.
    target.ran = true;
    // A hook may add hooks; those run at once from Add, so walk a snapshot.
    std::vector<Hook> hooks = target.hooks;
    for (const Hook& hook : hooks) {
        RunHook(hook);
    }
}

bool StartupHooks::HasRun(StartupPhase phase) {
    return PhaseOf(phase).ran;
}

void StartupHooks::Reset() {
    Phases() = {};
}

}  // namespace Platform
