#pragma once

namespace GamePlay {

// Adds gameplay's start-up hooks: DelegateBridge::Initialize once the first scene is ready.
void AddStartupHooks();

}  // namespace GamePlay
