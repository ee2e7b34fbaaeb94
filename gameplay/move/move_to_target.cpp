/*
 * Re-aims the body at the target's current position on every active fixed step, so a moving target
 * is followed. Facing passes through setFacing alone, which filters repeats, so listeners hear
 * changes of side and not steps.
 */
#include "gameplay/move/move_to_target.h"

#include "common/utils/geometry.h"
#include "platform/core/world.h"

namespace GamePlay::Func {

void MoveToTarget::setFacing(int value) {
    if (value == 0 || value == _facing) {
        return;
    }
    _facing = value;
    OnFacingChange.Invoke(value);
}

void MoveToTarget::Stop() {
    target = nullptr;
    if (Platform::Rigidbody2D* body = body2D.get()) {
        body->setVelocity({0, 0});
    }
}

void MoveToTarget::OnCreate() {
    if (!body2D) {
        body2D = entity().GetComponent<Platform::Rigidbody2D>();
    }
}

void MoveToTarget::OnFixedUpdate(float) {
    Platform::Entity* chased = target.get();
    Platform::Rigidbody2D* body = body2D.get();
    // A time scale of 0 leaves offset, velocity and facing as they were. This return does not zero
    // the velocity; Stop does.
    if (!chased || !body || world().time().timeScale() == 0) {
        return;
    }
    _dir = glm::vec2(chased->transform().position() - transform().position());
    body->setVelocity(Common::Utils::Normalized(_dir) * moveSpeed);
    if (_dir.x != 0) {
        setFacing(_dir.x > 0 ? 1 : -1);
    }
}

void MoveToTarget::OnDestroy() {
    OnFacingChange.Clear();
}

}  // namespace GamePlay::Func
