/*
 * Splits the work between two callbacks: the frame update measures the offset to the destination
 * and decides on arrival, and the fixed step turns the last measured offset into a velocity.
 * isMoveEnd gates both.
 */
#include "gameplay/move/move_to_pos.h"

#include <glm/geometric.hpp>

#include "common/utils/geometry.h"
#include "platform/core/transform.h"

namespace GamePlay::Func {
namespace {

constexpr float kArrivalDistance = 0.05f;

}  // namespace

void MoveToPos::Sample() {
    curPos = glm::vec2(transform().position());
    _dir = targetPos - curPos;
}

void MoveToPos::Halt() {
    if (Platform::Rigidbody2D* body = body2D.get()) {
        body->setVelocity({0, 0});
    }
}

void MoveToPos::Move(const glm::vec2& pos) {
    isMoveEnd = false;
    targetPos = pos;
    Sample();
    total = glm::length(_dir);
}

// Gives the move up without firing onMoveEnd. A later Move arms the component again but does not
// undo the disabling here.
void MoveToPos::Stop() {
    isMoveEnd = true;
    setEnabled(false);
    Halt();
}

void MoveToPos::OnCreate() {
    if (!body2D) {
        body2D = entity().GetComponent<Platform::Rigidbody2D>();
    }
}

void MoveToPos::OnFixedUpdate(float) {
    if (isMoveEnd) {
        return;
    }
    if (Platform::Rigidbody2D* body = body2D.get()) {
        body->setVelocity(Common::Utils::Normalized(_dir) * moveSpeed);
    }
}

void MoveToPos::OnUpdate(float) {
    if (isMoveEnd) {
        return;
    }
    Sample();
    dis = glm::length(_dir);
    // A move to the point it starts from has no distance to share: it counts as done.
    per = total > 0 ? dis / total : 0;
    onPer.Invoke(per);
    if (dis <= kArrivalDistance) {
        isMoveEnd = true;
        Halt();
        // Fired last, when the mover is already disarmed, so a handler may call Move for the next
        // leg without it being undone here.
        onMoveEnd.Invoke();
    }
}

void MoveToPos::OnDestroy() {
    onMoveEnd.Clear();
    onPer.Clear();
}

}  // namespace GamePlay::Func
