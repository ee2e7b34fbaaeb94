/*
 * Each fixed step lets the selected axis's action rewrite one component of the stored angles from
 * the body's velocity, then writes all three to the transform. OnCreate has to run first, as it
 * finds the body and registers the actions.
 */
#include "common/func/update_body_angle.h"

#include "common/utils/geometry.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Common::Func {

void UpdateBodyAngle::OnCreate() {
    body = entity().GetComponent<Platform::Rigidbody2D>();
    // Read only here, so a rotation set elsewhere later is overwritten at the next step.
    angle = transform().localEulerAngles();
    // A script may keep a copy of an action: once the component is destroyed it does nothing.
    const Platform::Ref<UpdateBodyAngle> self(this);
    for (int axis = 0; axis < 3; ++axis) {
        asixFuncs[static_cast<ENUM_ASIX>(axis)] = EnumFuncs<ENUM_ASIX>::Action([self, axis] {
            UpdateBodyAngle* turner = self.get();
            if (!turner) {
                return;
            }
            glm::vec2 velocity = turner->body ? turner->body->velocity() : glm::vec2(0);
            turner->angle[axis] = Utils::VectorAngle(glm::vec2(0, 1), velocity) + turner->offset;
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
