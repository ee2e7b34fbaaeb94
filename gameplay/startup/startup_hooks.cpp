/*
 * Hands the delegate bridge's initialiser to the platform's start-up hooks, under a readable name,
 * for the first-scene-ready phase.
 */
#include "gameplay/startup/startup_hooks.h"

#include "gameplay/js/delegate_bridge.h"
#include "platform/startup/startup_hooks.h"

namespace GamePlay {

void AddStartupHooks() {
    Platform::StartupHooks::Add(Platform::StartupPhase::FirstSceneReady,
                                "GamePlay::Js::DelegateBridge::Initialize",
                                &Js::DelegateBridge::Initialize);
}

}  // namespace GamePlay
