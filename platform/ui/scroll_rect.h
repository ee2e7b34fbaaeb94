#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/rect.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event.h"

namespace Platform::UI {

class RectTransform;

// A scroll view: `content` (a child of `viewport`) moves inside the viewport, by pointer
// drags or by setting a normalised position. Normalised positions run from 0 (content's
// left or bottom edge at the viewport's) to 1 (its right or top edge at the viewport's).
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    // The visible area; this entity's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;

    // The content's and the viewport's bounds in the viewport's local units.
    Rect contentBounds() const;
    Rect viewBounds() const;
    // 0 or 1 on an axis where the content is not larger than the viewport (1 when the content
    // starts above the viewport's lower edge).
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float value);
    // Whether a drag is moving the content.
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

  private:
    RectTransform* View() const;
    void SetAxis(int axis, float value);

    bool dragging_ = false;
};

}  // namespace Platform::UI
