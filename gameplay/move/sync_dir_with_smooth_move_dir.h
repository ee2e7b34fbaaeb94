#pragma once

#include "gameplay/move/smooth_move_to_target.h"
#include "gameplay/move/sync_dir.h"
#include "platform/core/ref.h"

namespace GamePlay::Func {

// Turns its object to face the direction of the SmoothMoveToTarget on the same object, every
// frame while that mover is enabled.
class SyncDirWithSmoothMoveDir : public SyncDir {
  public:
    // The mover of its object, found when created.
    Platform::Ref<SmoothMoveToTarget> moveToTarget;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
};

}  // namespace GamePlay::Func
