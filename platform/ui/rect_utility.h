#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/reflect/markers.h"

namespace Platform {
class Camera;
}

namespace Platform::UI {

class RectTransform;

// Conversions between screen points (pixels from the bottom-left corner) and UI rectangles.
// `camera` is the canvas's event camera; without one, world units are screen pixels (an
// overlay canvas).
namespace RectUtility {

QUORVEL_STATIC_CLASS;

// The screen point of a world position.
glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world);
// Where the screen point's ray meets the rectangle's plane, in world space; nothing when the
// ray runs along the plane.
std::optional<glm::vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                            glm::vec2 screen, const Camera* camera);
// The same point in the rectangle's local units (relative to its pivot).
std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                            glm::vec2 screen, const Camera* camera);
// Whether the screen point falls inside the rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen,
                                  const Camera* camera);

}  // namespace RectUtility
}  // namespace Platform::UI
