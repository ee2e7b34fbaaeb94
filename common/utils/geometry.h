#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/rect.h"
#include "platform/core/transform.h"
#include "platform/reflect/markers.h"

// 2D and 3D geometry in world units and degrees, single precision.
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// `v` scaled to length 1; the zero vector when its length is below 1e-5.
glm::vec2 Normalized(const glm::vec2& v);

// The angle from `from` to `to`, counter-clockwise, in degrees in (0, 360]: equal directions
// give 360, opposite ones 180. A vector of length near 0 counts as equal to the other.
float VectorAngle(const glm::vec2& from, const glm::vec2& to);
// The direction at `angle` degrees counter-clockwise from up: (-sin a, cos a).
glm::vec2 AngleToDirection(float angle);

// The normalised x-y direction from `src`'s world position to `dst`'s.
QUORVEL_EXTENSION glm::vec2 GetDir(const Platform::Transform& src, const Platform::Transform& dst);
QUORVEL_EXTENSION glm::vec2 GetDir(const Platform::Transform& src, const glm::vec3& dst);
glm::vec2 GetDir(const glm::vec3& src, const Platform::Transform& dst);
glm::vec2 GetDir(const glm::vec3& src, const glm::vec3& dst);

// start + (end - start) x percent; `percent` is not clamped.
glm::vec3 GetBetweenPoint(const glm::vec3& start, const glm::vec3& end, float percent);
// `val` raised by `per` percent: val x (per / 100 + 1).
float PercentIncrease(float val, float per);
float MillisecondToSecond(float millisecond);

// A copy of `vec` with one component replaced.
glm::vec3 SetVector3_X(const glm::vec3& vec, float value);
glm::vec3 SetVector3_Y(const glm::vec3& vec, float value);
glm::vec3 SetVector3_Z(const glm::vec3& vec, float value);

// Whether the segments a-b and c-d cross, and where (into `intersectPos`, the zero vector when
// they do not). Segments not in one plane, parallel ones, and ones that only touch at an end
// do not cross; the plane and parallel tests use the tolerance 1e-6. Not for scripts: a vector
// out parameter cannot cross.
QUORVEL_HIDDEN bool TryGetIntersectPoint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                         const glm::vec3& d, glm::vec3& intersectPos);

// (xMin, yMin), (xMin, yMax), (xMax, yMax), (xMax, yMin).
std::vector<glm::vec2> GetRectCorners(const Platform::Rect& rect);
// The eight corners, centre c and half size e, each sign choosing c - e or c + e on x, y, z:
// (-,-,-), (+,-,-), (+,+,-), (-,+,-), (-,-,+), (+,-,+), (+,+,+), (-,+,+).
std::vector<glm::vec3> GetBoundsCorners(const Platform::Bounds& bounds);
// The midpoints of the lower-z face's edges between corners 0-1, 1-2, 2-3 and 3-0.
std::vector<glm::vec3> GetBoundsSideLineMidPoints(const Platform::Bounds& bounds);

}  // namespace Common::Utils
