/*
 * Finds the main camera and converts points between world, viewport and screen space. Viewport
 * space is the middle step: conversions between world and screen chain through it. View and screen
 * sizes are read on every call, so a resize or a new orthographicSize affects the next conversion.
 */
#include "platform/camera/camera.h"

#include "platform/camera/screen.h"
#include "platform/core/world.h"

namespace Platform {

Camera* Camera::main(World& world) {
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->entity().tag() == kMainTag) {
            return camera;
        }
    }
    return nullptr;
}

Camera* Camera::main() {
    World* world = World::Current();
    return world ? main(*world) : nullptr;
}

float Camera::aspect() const {
    return world().GetSystem<Screen>().aspect();
}

glm::vec2 Camera::viewSize() const {
    float height = 2 * orthographicSize;
    return {height * aspect(), height};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& point) const {
    const Transform& t = transform();
    // Undoing the translation and then the rotation gives camera axes, where z is already the
    // distance in front.
    glm::vec3 local = glm::inverse(t.rotation()) * (point - t.position());
    glm::vec2 size = viewSize();
    // Adding 0.5 moves the origin from the view's centre to its corner: in a view 10 units high,
    // local y 2.5 gives 0.75.
    return {local.x / size.x + 0.5f, local.y / size.y + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    glm::vec2 size = viewSize();
    glm::vec3 local((viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, viewport.z);
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const Screen& screen = world().GetSystem<Screen>();
    return {viewport.x * static_cast<float>(screen.width()),
            viewport.y * static_cast<float>(screen.height()), viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const Screen& pixels = world().GetSystem<Screen>();
    // Screen keeps both sizes at 1 or more, so these divisions never hit zero.
    return {screen.x / static_cast<float>(pixels.width()),
            screen.y / static_cast<float>(pixels.height()), screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& point) const {
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace Platform
