#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/func/enum_funcs.h"
#include "platform/core/transform.h"

// How movers and rotators turn an object towards a direction: the direction angle of a 2D
// vector, written into one selected Euler axis.
namespace GamePlay::Func::Heading {

using AxisFuncs = Common::Func::EnumFuncs<Common::Func::ENUM_ASIX>;

// The counter-clockwise angle from up (0, 1) to `v`, in (0, 360]; 360 for no turn, also for a
// zero vector.
float DirectionAngle(const glm::vec2& v);

// Registers in `funcs` one action per axis X, Y, Z, each copying `value` into that component
// of `angle`. Both must outlive the actions: owners register their own members when created.
void BindAxes(AxisFuncs& funcs, glm::vec3& angle, const float& value);

// Sets `value` to DirectionAngle(direction) + offset, runs the selected action of `funcs`
// (bound to `value` and `angle`), then gives `transform` the local Euler angles `angle`.
void Turn(Platform::Transform& transform, const AxisFuncs& funcs, const glm::vec3& angle,
          float& value, const glm::vec2& direction, float offset);

}  // namespace GamePlay::Func::Heading
