#pragma once

#include <functional>
#include <string>

namespace Platform {

// When a start-up hook runs.
enum class StartupPhase {
    ModulesLoaded,    // once the layers are registered, before the first scene load
    FirstSceneReady,  // after the first scene's objects are created, before any of them starts
};

// The process's start-up hooks: layers add them, the runner runs each phase once, in the
// order the hooks were added. Main thread only.
class StartupHooks {
  public:
    StartupHooks() = delete;

    // Adds `hook` to `phase` under `name` (for logs). A hook added to a phase that has already
    // run is run at once. A name already in the phase replaces nothing: the hook is ignored
    // with a warning, so a layer registering twice runs its hooks once.
    static void Add(StartupPhase phase, std::string name, std::function<void()> hook);
    // Runs the hooks of `phase` once; later calls do nothing. A hook that throws is logged
    // with its name and the others still run.
    static void Run(StartupPhase phase);
    static bool HasRun(StartupPhase phase);
    // Forgets every hook and that any phase ran; for tests.
    static void Reset();
};

}  // namespace Platform
