/*
 * Passes the offset stored by the mover's latest update to the inherited Face; with no mover found
 * at creation it never turns the object.
 */
#include "gameplay/move/sync_dir_with_smooth_move_dir.h"

#include "platform/core/entity.h"

namespace GamePlay::Func {

void SyncDirWithSmoothMoveDir::OnCreate() {
    SyncDir::OnCreate();
    moveToTarget = entity().GetComponent<SmoothMoveToTarget>();
}

void SyncDirWithSmoothMoveDir::OnUpdate(float) {
    if (const SmoothMoveToTarget* mover = moveToTarget.get(); mover && mover->enabled()) {
        Face(mover->dir);
    }
}

}  // namespace GamePlay::Func
