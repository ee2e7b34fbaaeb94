#pragma once

namespace GamePlay::Js {

// Adds the script host's start-up hooks: Boot::Initialize once the first scene is ready.
void AddStartupHooks();

}  // namespace GamePlay::Js
