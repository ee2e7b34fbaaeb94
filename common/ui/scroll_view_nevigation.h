#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace Common::UI {

// Finds the parts of the scroll view on its object.
class ScrollViewNevigation : public Platform::Component {
  public:
    Platform::Ref<Platform::UI::ScrollRect> scrollRect;
    Platform::Ref<Platform::UI::RectTransform> viewport;
    Platform::Ref<Platform::UI::RectTransform> content;
    Platform::Ref<Platform::UI::RectTransform> rectTransform;

    // The world position of the rectangle's centre, whatever its pivot.
    glm::vec3 Clear_Pivot_Offset(const Platform::UI::RectTransform& rect) const;
    // Changes nothing.
    void Nevigate(const Platform::UI::RectTransform& target) { (void)target; }
    // Finds the scroll view, its own rectangle and the children "Viewport" and
    // "Viewport/Content".
    void OnCreate() override;
};

}  // namespace Common::UI
