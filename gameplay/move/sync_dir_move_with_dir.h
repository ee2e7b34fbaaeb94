#pragma once

#include "gameplay/move/move_with_direction.h"
#include "gameplay/move/sync_dir.h"
#include "platform/core/ref.h"

namespace GamePlay::Func {

// Turns its object to face the direction (x, y) of the MoveWithDirection on the same object,
// every frame while that mover is enabled.
class SyncDirMoveWithDir : public SyncDir {
  public:
    // The mover of its object, found when created.
    Platform::Ref<MoveWithDirection> moveToTarget;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace GamePlay::Func
