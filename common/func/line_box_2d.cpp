/*
 * Spans an entity between two endpoints by recomputing its position, rotation and scale every
 * update, and hides it when the component is disabled.
 */
#include "common/func/line_box_2d.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/entity.h"

namespace Common::Func {

void LineBox2D::OnUpdate(float deltaTime) {
    (void)deltaTime;
    Platform::Entity* boxEntity = content.get();
    if (!boxEntity || !head || !tail) {
        return;
    }
    Platform::Transform* box = &boxEntity->transform();
    glm::vec3 from = head->transform().position();
    glm::vec3 d = tail->transform().position() - from;
    float length = glm::length(d);
    box->setPosition(from + d / 2.0f);
    // Coinciding endpoints have no direction, and d / length would divide by zero.
    if (length > 0) {
        box->setRotation(glm::rotation(glm::vec3(0, 1, 0), d / length));
    }
    box->setLocalScale({thickness, length, box->localScale().z});
    // Activation comes after placement, so the box never appears with its earlier transform.
    if (!boxEntity->activeSelf()) {
        boxEntity->SetActive(true);
    }
}

void LineBox2D::OnDisable() {
    if (Platform::Entity* box = content.get()) {
        box->SetActive(false);
    }
}

}  // namespace Common::Func
