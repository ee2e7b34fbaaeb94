#pragma once

#include <glm/vec2.hpp>
#include <unordered_map>

#include "platform/core/frame_system.h"
#include "platform/core/ref.h"
#include "platform/input/input_source.h"
#include "platform/ui/pointer_event.h"

namespace Platform {
class Entity;
class World;
}  // namespace Platform

namespace Platform::UI {

// Routes the pointer events of the world's InputSource to UI components, in the input phase
// right after each snapshot (`world.GetSystem<EventSystem>()`; created on first use). Per
// pointer: a down goes to the topmost graphic hit and takes the press; moves beyond
// dragThreshold begin a drag of the nearest drag handler, later moves drag it; the up goes to
// the pressed entity, clicks it when the pointer is still over it, and drops and ends a drag.
class EventSystem : public FrameSystem {
  public:
    explicit EventSystem(World& world);

    // Screen pixels a pressed pointer moves before a drag begins.
    float dragThreshold = 10;

    // Routes one event now (the snapshot does this for every scripted event).
    void Dispatch(const PointerInput& input);
    // The topmost running graphic with raycastTarget whose rectangle (and every mask above it)
    // holds the screen point: the highest sortingOrder of root canvas, then the last drawn
    // (hierarchy order). nullptr when nothing is hit; `camera` gets the canvas's event camera.
    Entity* Raycast(glm::vec2 screen, Camera** camera = nullptr) const;
    // Whether the pointer holds a press.
    bool IsPointerPressed(int pointerId) const { return pointers_.contains(pointerId); }

  private:
    struct Pointer {
        PointerEventData data;
        Ref<Entity> press;
        Ref<Entity> drag;
    };

    void Down(const PointerInput& input);
    void Move(const PointerInput& input);
    void Up(const PointerInput& input);

    World& world_;
    std::unordered_map<int, Pointer> pointers_;
};

}  // namespace Platform::UI
