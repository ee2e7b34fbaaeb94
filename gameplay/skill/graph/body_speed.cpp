#include "gameplay/skill/graph/body_speed.h"

#include <glm/geometric.hpp>

namespace Quorvel::SkillGraph::Func {

void BodySpeed::OnCreate() {
    setEnabled(false);
}

void BodySpeed::SetSpeed(float value) {
    speed = value;
    setEnabled(true);
}

void BodySpeed::OnFixedUpdate(float) {
    Platform::Rigidbody2D* body = body2d.get();
    if (!body) {
        return;
    }
    glm::vec2 velocity = body->velocity();
    // Normalising a zero velocity gives NaN, which the body refuses.
    if (velocity.x == 0 && velocity.y == 0) {
        return;
    }
    body->setVelocity(glm::normalize(velocity) * speed);
}

}  // namespace Quorvel::SkillGraph::Func
