#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace Common::ObjectPool {

// Returns its own object to its registry pool once it is too far from a target.
class RecoverByDis : public Platform::Component {
  public:
    // The object whose position is measured from; set by the owner or in the settings, may be
    // empty (then nothing is checked).
    Platform::Ref<Platform::Entity> target;
    // The largest allowed straight-line 3D distance, in world units.
    float distance = 3;

    // Every frame: PoolExtensions::PoolRecover of its object when `target` is set and farther
    // than `distance`.
    void OnUpdate(float deltaTime) override;
};

}  // namespace Common::ObjectPool
