/*
 * Fits a root canvas to the screen by rewriting its rectangle and transform, and finds the root
 * and the camera that a nested canvas depends on. Refresh runs at creation, at start, after every
 * frame and on a change of scale, so values written by hand to a root screen canvas last only
 * until the next run.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace Platform::UI {

void Canvas::setScaleFactor(float factor) {
    // Refresh divides by the factor, so zero must not get in; after a refusal the old factor
    // stays.
    if (!(std::isfinite(factor) && factor > 0)) {
        Log::ErrorF("Canvas '{}': refused the scale factor {}", entity().name(), factor);
        return;
    }
    scaleFactor_ = factor;
    Refresh();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on past the first canvas it finds, because the outermost one wins.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (Canvas* above = t->entity().GetComponent<Canvas>()) {
            root = above;
        }
    }
    return const_cast<Canvas*>(root);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    return root->worldCamera.get();
}

void Canvas::OnCreate() {
    world().GetSystem<EventSystem>();  // pointer events reach what the canvas shows
    // Refresh returns without doing anything when there is no rectangle, so this must come first.
    if (!entity().GetComponent<RectTransform>()) {
        entity().AddComponent<RectTransform>();
    }
    Refresh();
}

void Canvas::Refresh() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) {
        return;
    }
    auto* rect = entity().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const Screen& screen = world().GetSystem<Screen>();
    glm::vec2 pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
    // A 1920x1080 screen at factor 2 gives a 960x540 rectangle, which the local scale of 2 brings
    // back to full size.
    rect->sizeDelta = pixels / scaleFactor_;
    Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    Transform& t = transform();
    if (!camera) {
        // The pivot is the centre, so half the screen size puts the bottom-left corner at the
        // world origin.
        t.setPosition({pixels.x / 2, pixels.y / 2, 0});
        t.setRotation(glm::quat(1, 0, 0, 0));
        t.setLocalScale(glm::vec3(scaleFactor_));
        return;
    }
    const Transform& view = camera->transform();
    t.setPosition(view.position() + view.rotation() * glm::vec3(0, 0, planeDistance));
    t.setRotation(view.rotation());
    // A view 10 units high on 1000 pixels gives 0.01 units per pixel, and factor 2 makes the scale
    // 0.02.
    float unitsPerPixel = camera->viewSize().y / pixels.y;
    t.setLocalScale(glm::vec3(unitsPerPixel * scaleFactor_));
}

}  // namespace Platform::UI
