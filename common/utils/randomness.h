#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/func/chance.h"
#include "platform/core/rect.h"
#include "platform/reflect/markers.h"

// Every draw below comes from Platform::Random::Instance(), in the order given.
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// The shared roll object (val 100) for rolls with a percent given per call.
Common::Func::Chance& chance();
// True when `val` >= 100, false when `val` <= 0 (no draw); otherwise one draw in [0, 100]
// passes when below `val`.
bool Chance(float val);

// A random point of the unit disc, normalised: draws the angle in [0, 360] degrees, then the
// radius as the square root of a draw in [0, 1]. A radius of 0 gives the zero vector.
QUORVEL_PROPERTY glm::vec2 RandomDir();

// A point on the circle of radius `length` around `start` in the x-y plane: the up vector
// (0, 1, 0) turned about z by one draw in [0, 360] degrees, times `length`, plus `start`.
glm::vec3 Random2DCirclePoint(const glm::vec3& start, float length);

// A random point of the band between `outter` and `inner`, written into `pos`. The strips
// are the sides whose gap between the outer and the inner edge (absolute) is above `space`,
// taken left (x outer xMin..inner xMin, full outer height), top (full outer width, y inner
// yMax..outer yMax), right, bottom. One strip is drawn with equal chances (integer draw), then
// x and y within it. Without a strip, `pos` is left as it is and nothing is drawn. Not for
// scripts: a vector out parameter cannot cross.
QUORVEL_HIDDEN void RandomInNestRect(const Platform::Rect& inner, const Platform::Rect& outter,
                                     glm::vec2& pos, float space);

}  // namespace Common::Utils
