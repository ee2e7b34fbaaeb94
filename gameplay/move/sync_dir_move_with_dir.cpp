/*
 * Passes the mover's direction, cut to x and y, to the inherited Face; a mover added after
 * creation is not picked up.
 */
#include "gameplay/move/sync_dir_move_with_dir.h"

#include "platform/core/entity.h"

namespace GamePlay::Func {

void SyncDirMoveWithDir::OnCreate() {
    SyncDir::OnCreate();
    moveToTarget = entity().GetComponent<MoveWithDirection>();
}

void SyncDirMoveWithDir::OnUpdate(float) {
    if (const MoveWithDirection* mover = moveToTarget.get(); mover && mover->enabled()) {
        Face(glm::vec2(mover->dir));
    }
}

}  // namespace GamePlay::Func
