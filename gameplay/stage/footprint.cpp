/*
 * Measures on each fixed step how far the object is in a straight line from its last print; at
 * `spacing` or beyond, the colliders under it may veto, otherwise spawn fires.
 */
#include "gameplay/stage/footprint.h"

#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace GamePlay::Func {

void Footprint::OnFixedUpdate(float) {
    if (glm::distance(transform().position(), curPos) >= spacing) {
        LeavePrint();
    }
}

void Footprint::LeavePrint() {
    const glm::vec3 position = transform().position();
    if (check) {
        const std::vector<Platform::Ref<Platform::Collider2D>> here =
            world().GetSystem<Platform::PhysicsSystem2D>().OverlapPointAll(glm::vec2(position),
                                                                           layerMask);
        for (auto it = here.rbegin(); it != here.rend(); ++it) {
            if (check(*it)) {
                return;  // already printed: try again next step
            }
        }
    }
    spawn.Invoke();
    // The early return above skips this, so after a veto the distance still counts from the last
    // print fired.
    curPos = position;
}

void Footprint::OnDestroy() {
    spawn.Clear();
    check = nullptr;
}

}  // namespace GamePlay::Func
