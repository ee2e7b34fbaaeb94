/*
 * Works out a rectangle from its anchors, pivot and sizeDelta and from the parent's rectangle.
 * Only the position lives in the transform; anchoredPosition and the offsets are computed from it
 * on each call, and their setters write back through setAnchoredPosition. Sizes are resolved
 * recursively up the parents, so a change to a parent shows at the next read.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace Platform::UI {

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->entity().GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    Rect area = parent ? parent->rect() : Rect{};
    // The reference point lies between the anchors at the pivot's share: in a parent spanning -100
    // to 100, anchors 0 and 1 with pivot 0.25 give -50.
    glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return area.min() + area.size() * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const {
    glm::vec3 local = transform().localPosition();
    return glm::vec2(local) - AnchorReference();
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
    glm::vec3 local = transform().localPosition();
    glm::vec2 at = AnchorReference() + position;
    transform().setLocalPosition({at.x, at.y, local.z});
}

glm::vec2 RectTransform::size() const {
    RectTransform* parent = parentRect();
    glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0);
    // In a parent 200 wide, anchors 0.25 and 0.75 with a sizeDelta of 10 give a width of 110.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
    glm::vec2 s = size();
    // The origin is the pivot: a width of 100 with pivot 0.5 spans -50 to 50.
    return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta * pivot;
}

void RectTransform::setOffsetMin(glm::vec2 offset) {
    glm::vec2 change = offset - offsetMin();
    // Moving by the share beyond the pivot keeps offsetMax still: with pivot 0.5, sizeDelta 100
    // and position 0, raising offsetMin from -50 to -30 gives size 80 and position 10, so the far
    // edge stays at 50.
    glm::vec2 position = anchoredPosition() + change * (glm::vec2(1) - pivot);
    sizeDelta -= change;
    setAnchoredPosition(position);
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta * (glm::vec2(1) - pivot);
}

void RectTransform::setOffsetMax(glm::vec2 offset) {
    glm::vec2 change = offset - offsetMax();
    // The mirror case: moving by the pivot's share keeps offsetMin where it was.
    glm::vec2 position = anchoredPosition() + change * pivot;
    sizeDelta += change;
    setAnchoredPosition(position);
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    // The corners run lower left, upper left, upper right, lower right in the rectangle's own
    // axes.
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

RectTransform* CreateRect(World& world, std::string name, Entity* parent, glm::vec2 size) {
    Entity* entity = world.CreateEntity(std::move(name), parent);
    // The given size is a sizeDelta, so it equals size() when the anchors coincide or there is no
    // parent rectangle.
    return entity->AddComponent<RectTransform>([&](RectTransform& r) { r.sizeDelta = size; });
}

}  // namespace Platform::UI
