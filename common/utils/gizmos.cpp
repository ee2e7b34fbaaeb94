/*
 * Draws outlines line by line through the platform's gizmo calls. The box and the rectangle set
 * the colour, then join corners in the order the geometry helpers return them; the circle sets no
 * colour, so the current one applies.
 */
#include "common/utils/gizmos.h"

#include <cmath>
#include <cstdint>
#include <glm/trigonometric.hpp>
#include <vector>

#include "common/utils/geometry.h"
#include "platform/render/gizmos.h"

namespace Common::Utils {
namespace {

using Platform::Gizmos;

// Lines between consecutive points, and from the last back to the first.
void DrawLoop(const std::vector<glm::vec3>& points) {
    // The modulo closes the loop: after point 3 of 4 comes point 0. An empty list draws nothing.
    for (size_t i = 0; i < points.size(); ++i) {
        Gizmos::DrawLine(points[i], points[(i + 1) % points.size()]);
    }
}

}  // namespace

void GizmosBounds(const Platform::Bounds& bounds, const Platform::Color& color) {
    Gizmos::setColor(color);
    const std::vector<glm::vec3> corners = GetBoundsCorners(bounds);
    DrawLoop({corners[0], corners[1], corners[2], corners[3]});
    // The four edges between the lower-z and the higher-z face.
    for (size_t i = 0; i < 4; ++i) {
        Gizmos::DrawLine(corners[i], corners[i + 4]);
    }
    DrawLoop({corners[4], corners[5], corners[6], corners[7]});
}

void GizmosRect(const Platform::Rect& rect, const Platform::Color& color) {
    Gizmos::setColor(color);
    std::vector<glm::vec3> corners;
    for (const glm::vec2& corner : GetRectCorners(rect)) {
        corners.emplace_back(corner, 0);
    }
    DrawLoop(corners);
}

CirclePoints GizmosCircle(float start, float end, float radius, const glm::vec3& center) {
    auto pointAt = [&](float degrees) {
        const float a = glm::radians(degrees);
        // Sine on x and cosine on y put 0 degrees at the top and run clockwise: 90 lies at +x.
        return center + glm::vec3(std::sin(a), std::cos(a), 0) * radius;
    };
    // When start is not below end, no line is drawn and the second point stays zero.
    CirclePoints points{pointAt(start), glm::vec3(0)};
    bool any = false;
    // Angles as start + step rather than a running sum, so that no rounding drift accumulates.
    for (int64_t step = 0;; ++step) {
        const float angle = start + static_cast<float>(step);
        // The end is left out: 0 to 360 visits 0 to 359 and draws 359 lines. Written as a
        // negation, the test also stops on NaN.
        if (!(angle < end)) {
            break;
        }
        const glm::vec3 point = pointAt(angle);
        // The first point has no predecessor to be joined to.
        if (any) {
            Gizmos::DrawLine(points.last, point);
        }
        points.last = point;
        any = true;
    }
    return points;
}

}  // namespace Common::Utils
