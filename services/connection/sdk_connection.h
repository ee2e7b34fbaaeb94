#pragma once

#include "platform/sdk/sdk_set.h"

namespace Sdk {

// Connects the outside services to the SDK bindings `sdks` (every pointer set) and starts them
// afresh: a new Manager.rewardAd, no plugin object, Helper's callbacks cleared. The runner
// calls it before the game starts, a test before each case; main thread only. Throws
// std::invalid_argument when a binding is missing.
void Connect(Platform::External::SdkSet sdks);

// The connected bindings; std::logic_error when Connect was never called.
const Platform::External::SdkSet& Connected();

}  // namespace Sdk
