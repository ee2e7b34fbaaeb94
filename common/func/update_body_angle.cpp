#include "common/func/update_body_angle.h"

#include "common/utils/geometry.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Common::Func {

void UpdateBodyAngle::OnCreate() {
    body = entity().GetComponent<Platform::Rigidbody2D>();
    angle = transform().localEulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
        asixFuncs[static_cast<ENUM_ASIX>(axis)] = EnumFuncs<ENUM_ASIX>::Action([this, axis] {
            glm::vec2 velocity = body ? body->velocity() : glm::vec2(0);
            angle[axis] = Utils::VectorAngle(glm::vec2(0, 1), velocity) + offset;
        });
    }
}

void UpdateBodyAngle::OnFixedUpdate(float fixedDeltaTime) {
    (void)fixedDeltaTime;
    if (!body) {
        return;
    }
    asixFuncs.Invoke();
    transform().setLocalEulerAngles(angle);
}

}  // namespace Common::Func
