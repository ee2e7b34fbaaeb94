/*
 * Turns a 2D direction into an Euler angle on the selected axis. Turn must store value before it
 * invokes the actions, since they read it through the pointer BindAxes captured; the other two
 * components keep what angle already held.
 */
#include "gameplay/move/heading.h"

#include "common/utils/geometry.h"

namespace GamePlay::Func::Heading {

float DirectionAngle(const glm::vec2& v) {
    return Common::Utils::VectorAngle({0, 1}, v);
}

void BindAxes(AxisFuncs& funcs, glm::vec3& angle, const float& value) {
    glm::vec3* out = &angle;
    const float* in = &value;
    funcs[Common::Func::ENUM_ASIX::X] = [out, in] { out->x = *in; };
    funcs[Common::Func::ENUM_ASIX::Y] = [out, in] { out->y = *in; };
    funcs[Common::Func::ENUM_ASIX::Z] = [out, in] { out->z = *in; };
}

void Turn(Platform::Transform& transform, const AxisFuncs& funcs, const glm::vec3& angle,
          float& value, const glm::vec2& direction, float offset) {
    value = DirectionAngle(direction) + offset;
    funcs.Invoke();
    transform.setLocalEulerAngles(angle);
}

}  // namespace GamePlay::Func::Heading
