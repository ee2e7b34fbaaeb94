/*
 * Integrates a homing velocity once per fixed step: pull towards the target, drag, body move,
 * arrival check, then the optional turn. The velocity in vector carries over between steps, so the
 * object curves towards a moving target.
 */
#include "gameplay/move/acc_move.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "common/utils/geometry.h"
#include "gameplay/move/heading.h"
#include "platform/core/transform.h"

namespace GamePlay::Func {

void AccMove::OnCreate() {
    body2D = entity().GetComponent<Platform::Rigidbody2D>();
    angle = transform().localEulerAngles();
    Heading::BindAxes(asixFuncs, angle, heading_);
}

void AccMove::OnFixedUpdate(float h) {
    Platform::Entity* to = target.get();
    if (!to) {
        return;
    }
    dir = glm::vec2(to->transform().position() - transform().position());
    vector += Common::Utils::Normalized(dir) * acceleration * h;
    // Drag changes the length and not the direction: speed 10 with drag 1 and a 0.02 s step
    // becomes about 9.8.
    speed = std::max(0.0f, glm::length(vector) * std::exp(-drag * h));
    vector = Common::Utils::Normalized(vector) * speed;
    if (Platform::Rigidbody2D* body = body2D.get()) {
        body->MovePosition(body->position() + vector * h);
    }
    if (glm::length(dir) < checkRange) {
        OnReach.Invoke();
    }
    if (updateAngle) {
        Heading::Turn(transform(), asixFuncs, angle, heading_, vector, angleOffset);
    }
}

void AccMove::OnDestroy() {
    OnReach.Clear();
}

}  // namespace GamePlay::Func
