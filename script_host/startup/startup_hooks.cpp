/*
 * Hands the boot function to the platform under a phase and a readable name, without calling it
 * itself.
 */
#include "script_host/startup/startup_hooks.h"

#include "platform/startup/startup_hooks.h"
#include "script_host/startup/boot.h"

namespace GamePlay::Js {

void AddStartupHooks() {
    Platform::StartupHooks::Add(Platform::StartupPhase::FirstSceneReady,
                                "GamePlay::Js::Boot::Initialize", &Boot::Initialize);
}

}  // namespace GamePlay::Js
