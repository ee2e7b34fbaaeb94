#pragma once

namespace Common::Resource {

// Adds the common layer's start-up hooks: PoolExtensions::Initialize when the modules load.
void AddStartupHooks();

}  // namespace Common::Resource
