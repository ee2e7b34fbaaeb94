#pragma once

#include <glm/vec3.hpp>

#include "platform/core/bounds.h"
#include "platform/core/rect.h"
#include "platform/reflect/markers.h"
#include "platform/render/color.h"

// Editor outlines through Platform::Gizmos, which the game never draws (see there).
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// Draws the twelve edges of the box in `color`: the lower-z face (corners 0-1-2-3-0 of
// GetBoundsCorners), the uprights 0-4, 1-5, 2-6, 3-7 and the upper-z face (4-5-6-7-4).
void GizmosBounds(const Platform::Bounds& bounds, const Platform::Color& color);
// Draws the four edges through GetRectCorners at z 0 in `color`.
void GizmosRect(const Platform::Rect& rect, const Platform::Color& color);

// The first and the last point of an arc.
struct CirclePoints {
    glm::vec3 first{0};
    glm::vec3 last{0};
};
// Draws an arc in the current gizmo colour through the points at angles start, start + 1, ...
// while the angle is below `end` (degrees, clockwise from up): the point at a is center +
// (sin a, cos a, 0) x radius. Returns the point at `start` and the last point of the arc (the
// zero vector when there is none).
CirclePoints GizmosCircle(float start, float end, float radius, const glm::vec3& center);

}  // namespace Common::Utils
