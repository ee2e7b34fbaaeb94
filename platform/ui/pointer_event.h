#pragma once

#include <glm/vec2.hpp>

#include "platform/core/ref.h"

namespace Platform {
class Camera;
class Entity;
}  // namespace Platform

namespace Platform::UI {

// One pointer event as the handlers get it. Positions are screen pixels from the bottom-left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};
    // Movement since the pointer's previous event.
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    bool dragging = false;
    // The camera of the canvas that was hit (none for an overlay canvas).
    Ref<Camera> pressEventCamera;
    // The entity hit under the pointer, the one that took the press, the one being dragged.
    Ref<Entity> pointerEnter;
    Ref<Entity> pointerPress;
    Ref<Entity> pointerDrag;
};

// Components that take pointer events implement these. The event system calls every handler
// of the kind on the first entity, from the hit one up through its parents, that has one.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

}  // namespace Platform::UI
