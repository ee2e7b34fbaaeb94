#pragma once

#include "platform/core/component.h"

namespace Common::ObjectPool {

// Returns its own object to its registry pool a fixed game time after each enabling.
class RecoverByTime : public Platform::Component {
  public:
    // Seconds of game time the object stays out after being enabled.
    float time = 0;

    // Schedules the delayed call "Recover" after `time` seconds of game time.
    void OnEnable() override;
    // Cancels the delayed calls "Recover".
    void OnDisable() override;
    // PoolExtensions::PoolRecover of its object.
    void Recover();
};

}  // namespace Common::ObjectPool
