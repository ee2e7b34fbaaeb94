/*
 * Scrolls by editing the content transform's local position, either from pointer movement or from
 * a requested normalised position. Bounds are measured afresh in the viewport's local units on
 * each call, so no scroll offset is stored and the normalised position is derived from where the
 * content lies now. The dragging flag gates OnDrag: movement before OnBeginDrag or after OnEndDrag
 * is ignored.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/core/entity.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_utility.h"

namespace Platform::UI {

RectTransform* ScrollRect::View() const {
    RectTransform* view = viewport.get();
    return view ? view : entity().GetComponent<RectTransform>();
}

Rect ScrollRect::viewBounds() const {
    RectTransform* view = View();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* view = View();
    RectTransform* moved = content.get();
    if (!view || !moved) {
        return Rect{};
    }
    // Inverted infinities let the first corner replace both bounds. Taking all four corners gives
    // an enclosing upright box even when the content is turned relative to the viewport.
    glm::vec2 low(INFINITY), high(-INFINITY);
    for (const glm::vec3& corner : moved->worldCorners()) {
        glm::vec2 local(view->transform().InverseTransformPoint(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return Rect::FromMinMax(low.x, low.y, high.x, high.y);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    Rect c = contentBounds();
    Rect v = viewBounds();
    glm::vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float room = c.size()[axis] - v.size()[axis];
        // Negated so that a NaN room also lands here and never becomes the divisor.
        if (!(room > 1e-6f)) {
            out[axis] = v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
        } else {
            // Content from -50 to 250 in a viewport from 0 to 100 has room 200, giving (0 + 50) /
            // 200 = 0.25.
            out[axis] = (v.min()[axis] - c.min()[axis]) / room;
        }
    }
    return out;
}

void ScrollRect::SetAxis(int axis, float value) {
    RectTransform* moved = content.get();
    // A non-finite value would end up in the transform and spoil every later measurement.
    if (!moved || !View() || !std::isfinite(value)) {
        return;
    }
    Rect c = contentBounds();
    Rect v = viewBounds();
    float room = c.size()[axis] - v.size()[axis];
    // The inverse of normalizedPosition: with room 200 and the viewport starting at 0, a value of
    // 0.25 puts the content's edge at -50. Values outside 0 to 1 are not clamped and move it past
    // the ends.
    float wantedMin = v.min()[axis] - value * room;
    glm::vec3 local = moved->transform().localPosition();
    local[axis] += wantedMin - c.min()[axis];
    moved->transform().setLocalPosition(local);
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    SetAxis(0, value);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    SetAxis(1, value);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = View();
    RectTransform* moved = content.get();
    if (!dragging_ || !view || !moved) {
        return;
    }
    const Camera* camera = eventData.pressEventCamera.get();
    // Both points are converted through the same camera and plane, so their difference is the
    // pointer's movement in viewport units, not pixels.
    auto now = RectUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, camera);
    auto before = RectUtility::ScreenPointToLocalPointInRectangle(
        *view, eventData.position - eventData.delta, camera);
    // One of the points has no place on the viewport's plane; this event is skipped and the drag
    // goes on.
    if (!now || !before) {
        return;
    }
    glm::vec2 step = *now - *before;
    glm::vec3 local = moved->transform().localPosition();
    if (horizontal) {
        local.x += step.x;
    }
    if (vertical) {
        local.y += step.y;
    }
    moved->transform().setLocalPosition(local);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

}  // namespace Platform::UI
