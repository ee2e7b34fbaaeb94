/*
 * Delegates to Heading: OnCreate binds the axis actions to `angle` and heading_ before Face uses
 * them.
 */
#include "gameplay/move/sync_dir.h"

#include "gameplay/move/heading.h"

namespace GamePlay::Func {

void SyncDir::OnCreate() {
    Heading::BindAxes(asixFuncs, angle, heading_);
}

void SyncDir::Face(const glm::vec2& direction) {
    Heading::Turn(transform(), asixFuncs, angle, heading_, direction, offset);
}

}  // namespace GamePlay::Func
