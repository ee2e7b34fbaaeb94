#pragma once

namespace Common::Resource {

// Adds the common layer's start-up hooks: PoolExtensions::Initialize and the custom graph
// units when the modules load.
void AddStartupHooks();

}  // namespace Common::Resource
