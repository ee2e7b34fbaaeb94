/*
 * Appends its children to the hub's point list once, at creation, so the hub must exist by then;
 * otherwise it logs an error and registers nothing. Children A, B, C are appended as C, B, A.
 */
#include "gameplay/player/around_points.h"

#include <vector>

#include "gameplay/hub/env.h"
#include "platform/core/log.h"

namespace Quorvel::Player {

void AroundPoints::OnCreate() {
    env = Env::ins();
    Env* hub = env.get();
    if (!hub) {
        Platform::Log::Error("Player.AroundPoints: no battle hub (Env) to register the points");
        return;
    }
    Platform::Transform& self = transform();
    const std::vector<Platform::Transform*>& points = self.children();
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        hub->aroundPoints.emplace_back(&(*it)->entity());
    }
}

}  // namespace Quorvel::Player
