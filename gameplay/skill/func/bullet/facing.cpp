/*
 * Mirrors the bullet by rewriting only the sign of its x scale; without a hub the scale stays.
 */
#include "gameplay/skill/func/bullet/facing.h"

#include <cmath>

#include "gameplay/hub/env.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Quorvel::Skill::Func::Bullet {

void Facing::OnBulletInit() {
    Env* hub = env.get();
    if (!hub) {
        return;
    }
    Platform::Transform& trans = entity().transform();
    glm::vec3 scale = trans.localScale();
    // The absolute value drops the sign left by an earlier start: x = -2 gives -2 for facing 1 and
    // 2 for facing -1.
    scale.x = std::fabs(scale.x) * static_cast<float>(-hub->characterFacing);
    trans.setLocalScale(scale);
}

}  // namespace Quorvel::Skill::Func::Bullet
