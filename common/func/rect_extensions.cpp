/*
 * Limits x and y independently through one helper shared by the in-place and returning forms.
 */
#include "common/func/rect_extensions.h"

namespace Common::Func {

namespace {

float ClampAxis(float value, float min, float max) {
    // The order of the tests matters when the edges are reversed: with min 5 and max 2, 3 gives 5
    // and 6 gives 2.
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

}  // namespace

void RectExtensions::Clamp(const Platform::Rect& rect, glm::vec2* point) {
    *point = Clamp(rect, *point);
}

void RectExtensions::Clamp(const Platform::Rect& rect, glm::vec3* point) {
    point->x = ClampAxis(point->x, rect.xMin(), rect.xMax());
    point->y = ClampAxis(point->y, rect.yMin(), rect.yMax());
}

glm::vec2 RectExtensions::Clamp(const Platform::Rect& rect, glm::vec2 point) {
    return {ClampAxis(point.x, rect.xMin(), rect.xMax()),
            ClampAxis(point.y, rect.yMin(), rect.yMax())};
}

}  // namespace Common::Func
