/*
 * Keeps a UI element over a world object by going from world position to screen point to the
 * parent's local point each frame. Both SetPos forms end in Place, which does the last step.
 */
#include "common/ui/attach_to_world_obj.h"

#include "platform/camera/camera.h"
#include "platform/ui/rect_utility.h"

namespace Common::UI {

Platform::UI::RectTransform* AttachToWorldObj::rect() {
    if (!_rect) {
        _rect = entity().GetComponent<Platform::UI::RectTransform>();
    }
    return _rect.get();
}

void AttachToWorldObj::OnUpdate(float) {
    SetPos();
}

void AttachToWorldObj::SetPos() {
    // Asked for on each call, so a change of main camera is followed.
    Platform::Camera* main = Platform::Camera::main(world());
    if (!target || !main) {
        return;
    }
    glm::vec3 screen = main->WorldToScreenPoint(target->transform().position());
    Place({screen.x, screen.y}, offsetY);
}

void AttachToWorldObj::SetPos(glm::vec2 screenPoint) {
    Place(screenPoint, 0);
}

void AttachToWorldObj::Place(glm::vec2 screenPoint, float raise) {
    Platform::UI::RectTransform* own = rect();
    // The anchored position is set in the parent's space, so an element without a parent rectangle
    // cannot be placed.
    Platform::UI::RectTransform* parent = own ? own->parentRect() : nullptr;
    if (!canvas || !parent) {
        return;
    }
    auto local = Platform::UI::RectUtility::ScreenPointToLocalPointInRectangle(
        *parent, screenPoint, canvas->worldCamera.get());
    // When the point has no local counterpart, the element keeps its last position. The raise is
    // added after the conversion, so it is in the parent's units, not screen pixels.
    if (local) {
        own->setAnchoredPosition(*local + glm::vec2(0, raise));
    }
}

}  // namespace Common::UI
