/*
 * Computes angles, directions, segment crossings and corners from plain vectors, with no state
 * between calls. The GetDir overloads all end in the one that takes two points, which drops z
 * before normalising. The edge midpoints are built from GetBoundsCorners by index, so the corner
 * order must not change on its own.
 */
#include "common/utils/geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Common::Utils {
namespace {

// The tolerance of TryGetIntersectPoint, compared with single-precision results widened to
// double.
constexpr double kIntersectTolerance = 0.000001;

float SquaredLength(const glm::vec3& v) {
    return glm::dot(v, v);
}

// Whether the two intervals [a0, a1] and [b0, b1] (ends in either order) overlap.
bool Overlap(float a0, float a1, float b0, float b1) {
    return !(std::min(a0, a1) > std::max(b0, b1) || std::min(b0, b1) > std::max(a0, a1));
}

}  // namespace

glm::vec2 Normalized(const glm::vec2& v) {
    const float length = glm::length(v);
    // Not dividing by a length near 0 means that GetDir between two equal points gives zero, not
    // NaN.
    return length > 1e-5f ? v / length : glm::vec2(0);
}

float VectorAngle(const glm::vec2& from, const glm::vec2& to) {
    float angle = 0;
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator >= 1e-15f) {
        // Rounding can push the quotient just past 1 or -1, where acos gives NaN.
        const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    const float crossZ = from.x * to.y - from.y * to.x;
    // acos covers 0 to 180 alone, so the cross product's sign picks the side: (1, 0) to (0, 1)
    // gives 90, and the reverse gives 360 - 90 = 270.
    return crossZ > 0 ? angle : 360 - angle;
}

glm::vec2 AngleToDirection(float angle) {
    const float radians = glm::radians(angle);
    // 0 gives (0, 1) and 90 gives (-1, 0), up to rounding.
    return {-std::sin(radians), std::cos(radians)};
}

glm::vec2 GetDir(const Platform::Transform& src, const Platform::Transform& dst) {
    return GetDir(src.position(), dst.position());
}

glm::vec2 GetDir(const Platform::Transform& src, const glm::vec3& dst) {
    return GetDir(src.position(), dst);
}

glm::vec2 GetDir(const glm::vec3& src, const Platform::Transform& dst) {
    return GetDir(src, dst.position());
}

glm::vec2 GetDir(const glm::vec3& src, const glm::vec3& dst) {
    return Normalized(glm::vec2(dst) - glm::vec2(src));
}

glm::vec3 GetBetweenPoint(const glm::vec3& start, const glm::vec3& end, float percent) {
    return start + (end - start) * percent;
}

float PercentIncrease(float val, float per) {
    // 200 raised by 15 is 200 x 1.15 = 230.
    return val * (per / 100 + 1);
}

float MillisecondToSecond(float millisecond) {
    return millisecond / 1000;
}

glm::vec3 SetVector3_X(const glm::vec3& vec, float value) {
    return {value, vec.y, vec.z};
}

glm::vec3 SetVector3_Y(const glm::vec3& vec, float value) {
    return {vec.x, value, vec.z};
}

glm::vec3 SetVector3_Z(const glm::vec3& vec, float value) {
    return {vec.x, vec.y, value};
}

bool TryGetIntersectPoint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, glm::vec3& intersectPos) {
    // Set first, so that every early return leaves the zero vector.
    intersectPos = glm::vec3(0);
    const glm::vec3 ab = b - a;
    const glm::vec3 cd = d - c;
    const glm::vec3 ca = a - c;
    const glm::vec3 caXcd = glm::cross(ca, cd);
    // This triple product is the volume of the box spanned by ab, ca and cd, which is 0 when the
    // four points share a plane. The tolerance is thus a volume, not a distance.
    if (std::abs(static_cast<double>(glm::dot(ab, caXcd))) > kIntersectTolerance) {
        return false;  // not in one plane
    }
    // Also catches a segment whose ends coincide, and keeps the divisor of t below from being 0.
    if (static_cast<double>(SquaredLength(glm::cross(ab, cd))) <= kIntersectTolerance) {
        return false;  // parallel
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (!Overlap(a[axis], b[axis], c[axis], d[axis])) {
            return false;
        }
    }
    // The second product has its operands the other way round, so opposite sides give a positive
    // result; 0 means that c or d lies on the line.
    if (glm::dot(glm::cross(c - a, ab), glm::cross(ab, d - a)) <= 0) {
        return false;  // c and d not strictly on opposite sides of the line a-b
    }
    if (glm::dot(caXcd, glm::cross(cd, b - c)) <= 0) {
        return false;  // a and b not strictly on opposite sides of the line c-d
    }
    const glm::vec3 cdXab = glm::cross(cd, ab);
    // t is the fraction of the way from a to b. For (0,0,0)-(2,0,0) and (1,-1,0)-(1,1,0) it is 8 /
    // 16 = 0.5, which gives (1,0,0).
    const float t = glm::dot(caXcd, cdXab) / SquaredLength(cdXab);
    intersectPos = a + ab * t;
    return true;
}

std::vector<glm::vec2> GetRectCorners(const Platform::Rect& rect) {
    return {{rect.xMin(), rect.yMin()},
            {rect.xMin(), rect.yMax()},
            {rect.xMax(), rect.yMax()},
            {rect.xMax(), rect.yMin()}};
}

std::vector<glm::vec3> GetBoundsCorners(const Platform::Bounds& bounds) {
    const glm::vec3 lo = bounds.center - bounds.extents();
    const glm::vec3 hi = bounds.center + bounds.extents();
    // Corners i and i + 4 differ in z alone; GizmosBounds relies on this to join the two faces.
    return {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
}

std::vector<glm::vec3> GetBoundsSideLineMidPoints(const Platform::Bounds& bounds) {
    const std::vector<glm::vec3> corners = GetBoundsCorners(bounds);
    std::vector<glm::vec3> midpoints;
    for (size_t i = 0; i < 4; ++i) {
        midpoints.push_back((corners[i] + corners[(i + 1) % 4]) * 0.5f);
    }
    return midpoints;
}

std::optional<glm::vec3> TryGetIntersectPoint(const glm::vec3& a, const glm::vec3& b,
                                              const glm::vec3& c, const glm::vec3& d) {
    glm::vec3 point;
    // The result tells a crossing at the origin from no crossing, which the zero vector alone
    // could not.
    if (!TryGetIntersectPoint(a, b, c, d, point)) {
        return std::nullopt;
    }
    return point;
}

}  // namespace Common::Utils
