/*
 * Reads the mover's direction once per start, so whatever sets `dir` has to do so before this
 * hook, and later changes do not turn the bullet.
 */
#include "gameplay/skill/func/bullet/move_dir_angle.h"

#include "common/utils/geometry.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Quorvel::Skill::Func::Bullet {

void MoveDirAngle::OnCreate() {
    Base::OnCreate();
    moveDir = Platform::Ref<GamePlay::Func::MoveWithDirection>(
        entity().GetComponent<GamePlay::Func::MoveWithDirection>());
}

void MoveDirAngle::OnBulletInit() {
    GamePlay::Func::MoveWithDirection* mover = moveDir.get();
    if (!mover) {
        return;
    }
    Platform::Transform& trans = entity().transform();
    glm::vec3 euler = trans.localEulerAngles();
    // Measured from up, so a `dir` of (-1, 0) gives z = 90.
    euler.z = Common::Utils::VectorAngle(glm::vec2(0, 1), glm::vec2(mover->dir));
    trans.setLocalEulerAngles(euler);
}

}  // namespace Quorvel::Skill::Func::Bullet
