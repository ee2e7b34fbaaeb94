/*
 * Converts between screen and world points through a camera. The visibility test compares a screen
 * point with a rectangle shared by the whole process, which is filled on first use and keeps that
 * size until ResetScreenRect.
 */
#include "common/utils/camera_view.h"

#include "platform/camera/screen.h"
#include "platform/core/world.h"

namespace Common::Utils {
namespace {

Platform::Rect& CachedScreenRect() {
    static Platform::Rect rect;
    return rect;
}

}  // namespace

Platform::Bounds GetCameraViewWorldBounds(const Platform::Camera& camera,
                                          const glm::vec2& viewSize) {
    const glm::vec3 low = camera.ScreenToWorldPoint({0, 0, 0});
    const glm::vec3 high = camera.ScreenToWorldPoint({viewSize.x, viewSize.y, 0});
    const glm::vec3 center = (low + high) * 0.5f;
    return {{center.x, center.y, 0}, {high.x - low.x, high.y - low.y, 0}};
}

const Platform::Rect& screenRect() {
    Platform::Rect& cached = CachedScreenRect();
    // The all-zero rectangle doubles as the mark for "not read yet", so no separate flag is
    // needed.
    if (cached == Platform::Rect{}) {
        if (Platform::World* world = Platform::World::Current()) {
            const auto& screen = world->GetSystem<Platform::Screen>();
            cached = {0, 0, static_cast<float>(screen.width()),
                      static_cast<float>(screen.height())};
        }
    }
    return cached;
}

void ResetScreenRect() {
    // References handed out by screenRect point to this same object, so they see the zeros too.
    CachedScreenRect() = {};
}

bool CheckObjectInCamera(const Platform::Camera* camera, const glm::vec3& pos) {
    if (!camera) {
        return false;
    }
    const glm::vec3 point = camera->WorldToScreenPoint(pos);
    const Platform::Rect& rect = screenRect();
    // With a width of 1920, x 0 is inside and x 1920 outside.
    return point.x >= rect.xMin() && point.x < rect.xMax() && point.y >= rect.yMin() &&
           point.y < rect.yMax();
}

}  // namespace Common::Utils
