/*
 * Positions a rectangle by its centre, limited to an area that was shrunk beforehand by the
 * rectangle's half size.
 */
#include "common/func/clamped_rect.h"

#include "common/func/rect_extensions.h"

namespace Common::Func {

void ClampedRect::setCenter(glm::vec2 point) {
    glm::vec2 center = RectExtensions::Clamp(clampRect, point);
    rect.x = center.x - rect.width / 2;
    rect.y = center.y - rect.height / 2;
}

void ClampedRect::setSize(glm::vec2 size) {
    rect.width = size.x;
    rect.height = size.y;
    rectExtends = size * 0.5f;
}

void ClampedRect::SetClampRect(const Platform::Rect& area) {
    SetClampRect(area, glm::vec4(0));
}

void ClampedRect::SetClampRect(const Platform::Rect& area, const glm::vec4& offset) {
    // For an area from x = 0, a width of 20 and offset.x = 5, the left limit is 0 + (10 - 5) = 5,
    // so the rectangle reaches -5.
    clampRect = Platform::Rect::FromMinMax(
        area.xMin() + (rectExtends.x - offset.x), area.yMin() + (rectExtends.y - offset.z),
        area.xMax() - (rectExtends.x - offset.y), area.yMax() - (rectExtends.y - offset.w));
}

}  // namespace Common::Func
