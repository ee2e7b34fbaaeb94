#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/rect.h"
#include "platform/reflect/markers.h"

namespace Common::Func {

// Clamping of points into a rectangle, per axis: below the minimum edge gives it, otherwise
// above the maximum edge gives that. On an axis where the minimum lies above the maximum,
// anything not below the minimum therefore gives the maximum.
class RectExtensions {
  public:
    RectExtensions() = delete;

    // Clamps `point` in place.
    QUORVEL_HIDDEN static void Clamp(const Platform::Rect& rect, glm::vec2* point);
    // Clamps the x and y of `point` in place; z stays.
    QUORVEL_HIDDEN static void Clamp(const Platform::Rect& rect, glm::vec3* point);
    // The clamped point.
    static glm::vec2 Clamp(const Platform::Rect& rect, glm::vec2 point);
};

}  // namespace Common::Func
