/*
 * Rescales the velocity each fixed step, so collisions can turn the bullet but their change of
 * pace is undone at the next step.
 */
#include "gameplay/skill/func/bullet/body_speed.h"

#include <glm/geometric.hpp>

#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void BodySpeed::OnCreate() {
    Base::OnCreate();
    body = Platform::Ref<Platform::Rigidbody2D>(entity().GetComponent<Platform::Rigidbody2D>());
}

void BodySpeed::OnBulletInit() {
    if (attr()) {
        speed = attr()->GetVal("startSpeed");
    }
}

void BodySpeed::OnFixedUpdate(float) {
    Platform::Rigidbody2D* rigid = body.get();
    if (!rigid) {
        return;
    }
    glm::vec2 velocity = rigid->velocity();
    // A zero vector has no direction, and normalizing it would give NaN.
    if (velocity == glm::vec2(0)) {
        return;
    }
    // With speed 10, a velocity of (3, 4) becomes (0.6, 0.8) x 10 = (6, 8).
    rigid->setVelocity(glm::normalize(velocity) * speed);
}

}  // namespace Quorvel::Skill::Func::Bullet
