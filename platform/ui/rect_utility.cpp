/*
 * Maps screen points onto a UI rectangle's plane by casting a ray from the screen and intersecting
 * it with that plane. The lookups are layered: containment asks for the local point, which asks
 * for the world point, and a missing result travels up as nothing or, for containment, as false.
 * No state is kept between calls.
 */
#include "platform/ui/rect_utility.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace Platform::UI::RectUtility {

glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world) {
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

std::optional<glm::vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                            glm::vec2 screen,
                                                            const Camera* camera) {
    // The overlay case: the ray starts at the pixel itself on z = 0 and runs along +z.
    glm::vec3 origin(screen, 0);
    glm::vec3 direction(0, 0, 1);
    if (camera) {
        origin = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        direction = camera->transform().rotation() * glm::vec3(0, 0, 1);
    }
    const Transform& t = rect.transform();
    glm::vec3 normal = t.rotation() * glm::vec3(0, 0, 1);
    float along = glm::dot(direction, normal);
    // With the ray almost parallel to the plane, the division below would give a huge or infinite
    // distance.
    if (std::abs(along) < 1e-6f) {
        return std::nullopt;
    }
    // Signed distance along the ray: from z = 0 to an unrotated rectangle at z = 5 it is 5 / 1 =
    // 5.
    float distance = glm::dot(t.position() - origin, normal) / along;
    return origin + direction * distance;
}

std::optional<glm::vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                            glm::vec2 screen,
                                                            const Camera* camera) {
    auto world = ScreenPointToWorldPointInRectangle(rect, screen, camera);
    if (!world) {
        return std::nullopt;
    }
    glm::vec3 local = rect.transform().InverseTransformPoint(*world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return std::nullopt;  // a rectangle scaled to nothing
    }
    return glm::vec2(local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen,
                                  const Camera* camera) {
    auto local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
    if (!local) {
        return false;
    }
    // Both sides are relative to the pivot, so they compare directly: 100 units wide with a
    // centred pivot spans -50 to 50.
    Rect r = rect.rect();
    return local->x >= r.xMin() && local->x <= r.xMax() && local->y >= r.yMin() &&
           local->y <= r.yMax();
}

}  // namespace Platform::UI::RectUtility
