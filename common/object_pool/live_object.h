#pragma once

#include "platform/core/object.h"

namespace Common::ObjectPool {

// True when `object` is not nullptr and, for an entity or a component, is not in the middle of
// being destroyed (its OnDestroy hooks running). A pending Destroy (end of frame) still counts
// as live, as it does everywhere in the engine.
bool IsLive(const Platform::Object* object);

}  // namespace Common::ObjectPool
