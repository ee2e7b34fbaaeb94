#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/rect.h"

namespace Platform {
class Entity;
}

namespace Platform::UI {

// The rectangle of a UI element, laid out in its parent's rectangle. Anchors are fractions of
// the parent's rectangle (the lower-left and upper-right anchor corners); the pivot is a
// fraction of this rectangle (the point it is placed and turned by). The element's position is
// its transform's: anchoredPosition is the pivot's offset from the anchors' reference point in
// the parent's local units. A parent without a rectangle counts as an empty one at its origin.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // The size beyond what the anchors span, local units.
    glm::vec2 sizeDelta{100, 100};

    // The pivot's position relative to the anchors; setting it moves the transform.
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);
    // The size: the parent's size times the anchors' span, plus sizeDelta.
    glm::vec2 size() const;
    // The rectangle in its own local units, relative to the pivot.
    Rect rect() const;
    // The lower-left and upper-right edges relative to the anchor corners; setting one moves
    // that edge only.
    glm::vec2 offsetMin() const;
    void setOffsetMin(glm::vec2 offset);
    glm::vec2 offsetMax() const;
    void setOffsetMax(glm::vec2 offset);
    // The corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> worldCorners() const;
    // The parent's rectangle, or nullptr.
    RectTransform* parentRect() const;

  private:
    glm::vec2 AnchorReference() const;
};

// A new active entity with a RectTransform of `size`, under `parent` (or at the scene root).
RectTransform* CreateRect(World& world, std::string name, Entity* parent = nullptr,
                          glm::vec2 size = {100, 100});

}  // namespace Platform::UI
