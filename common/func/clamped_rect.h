#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/rect.h"

namespace Common::Func {

// A rectangle whose centre stays inside an area. Set the size first: SetClampRect shrinks
// the area by the half size held then.
class ClampedRect {
  public:
    Platform::Rect rect;
    // Where the centre of `rect` may go: the area shrunk by `rectExtends` on every side.
    Platform::Rect clampRect;
    // Half the size of `rect`.
    glm::vec2 rectExtends{0};

    glm::vec2 center() const { return rect.center(); }
    // Moves `rect` to centre on `point` clamped into `clampRect`.
    void setCenter(glm::vec2 point);
    glm::vec2 size() const { return rect.size(); }
    // Resizes `rect` keeping its minimum corner and updates `rectExtends`; `clampRect` stays.
    void setSize(glm::vec2 size);

    // `clampRect` becomes `area` shrunk by the half size on every side.
    void SetClampRect(const Platform::Rect& area);
    // As above with each side's shrink reduced by one component of `offset`: left by x,
    // right by y, bottom by z, top by w. A positive component lets `rect` reach that far
    // beyond the area on that side.
    void SetClampRect(const Platform::Rect& area, const glm::vec4& offset);
};

}  // namespace Common::Func
