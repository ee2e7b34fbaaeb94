/*
 * Turns pointer input into calls on UI handlers. The constructor hooks into the input source,
 * whose snapshots feed Dispatch, and each event goes on to Down, Move or Up. Down raycasts and
 * stores the entities that took the press and the drag in a record per pointer; Move and Up work
 * from that record and ignore pointers without one. Raycast picks a single graphic, and
 * HandlerEntity climbs from its entity to the nearest one that can take the event.
 */
#include "platform/ui/event_system.h"

#include <glm/geometric.hpp>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_utility.h"

namespace Platform::UI {
namespace {

// The first entity from `from` up through its parents with a running handler of kind H.
template <class H>
Entity* HandlerEntity(Entity* from) {
    // A null `from` skips the loop, so a raycast that hit nothing can be passed straight in.
    for (Entity* e = from; e; e = e->parent()) {
        for (const auto& component : e->components()) {
            if (component->isActiveAndEnabled() && dynamic_cast<H*>(component.get())) {
                return e;
            }
        }
    }
    return nullptr;
}

// Calls every running handler of kind H on the handler entity found from `from`; returns it.
template <class H, class Call>
Entity* Execute(Entity* from, Call&& call) {
    Entity* target = HandlerEntity<H>(from);
    if (!target) {
        return nullptr;
    }
    // The handlers are collected first because a call may add or remove components, which would
    // disturb a loop over the live list.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target->components()) {
        if (dynamic_cast<H*>(component.get())) {
            handlers.emplace_back(component.get());
        }
    }
    World& world = target->world();
    for (const auto& ref : handlers) {
        Component* c = ref.get();
        // An earlier handler may have removed or disabled this one, so the check comes right
        // before each call.
        if (c && c->isActiveAndEnabled()) {
            world.RunHook(*c, "pointer event", [&] { call(*dynamic_cast<H*>(c)); });
        }
    }
    return target;
}

// Sibling indices from the scene root down: a later path is drawn later.
std::vector<int> DrawPath(const Entity& entity) {
    std::vector<int> path;
    for (const Transform* t = &entity.transform(); t; t = t->parent()) {
        // The walk goes upwards, so inserting at the front leaves the root's index first.
        path.insert(path.begin(), t->GetSiblingIndex());
    }
    return path;
}

// Starts at the parent, so a mask does not clip its own entity, and goes on to the scene root, so
// masks above the canvas count too. A mask without a rectangle clips nothing.
bool InsideMasks(const Entity& entity, glm::vec2 screen, const Camera* camera) {
    for (Entity* e = entity.parent(); e; e = e->parent()) {
        auto* mask = e->GetComponent<Mask>();
        auto* rect = e->GetComponent<RectTransform>();
        if (mask && mask->isActiveAndEnabled() && rect &&
            !RectUtility::RectangleContainsScreenPoint(*rect, screen, camera)) {
            return false;
        }
    }
    return true;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    InputSource& input = world.GetSystem<InputSource>();
    input.AddSnapshotListener([this, &input] {
        for (const PointerInput& event : input.pointerEvents()) {
            Dispatch(event);
        }
    });
}

Entity* EventSystem::Raycast(glm::vec2 screen, Camera** camera) const {
    Entity* best = nullptr;
    Camera* bestCamera = nullptr;
    int bestOrder = 0;
    std::vector<int> bestPath;
    for (Graphic* graphic : world_.FindObjectsOfType<Graphic>()) {
        Canvas* canvas = graphic->canvas();
        RectTransform* rect = graphic->rectTransform();
        if (!graphic->raycastTarget || !canvas || !rect || !canvas->isActiveAndEnabled()) {
            continue;
        }
        Camera* eventCamera = canvas->eventCamera();
        if (!RectUtility::RectangleContainsScreenPoint(*rect, screen, eventCamera) ||
            !InsideMasks(graphic->entity(), screen, eventCamera)) {
            continue;
        }
        // Only the root's order counts; the sortingOrder of a nested canvas has no effect here.
        int order = canvas->rootCanvas()->sortingOrder;
        std::vector<int> path = DrawPath(graphic->entity());
        // Paths compare index by index and a longer one beats its own prefix: {0,2,1} wins over
        // its parent {0,2}, and {0,3} wins over both.
        if (!best || order > bestOrder || (order == bestOrder && path > bestPath)) {
            best = &graphic->entity();
            bestCamera = eventCamera;
            bestOrder = order;
            bestPath = std::move(path);
        }
    }
    if (camera) {
        *camera = bestCamera;
    }
    return best;
}

void EventSystem::Dispatch(const PointerInput& input) {
    switch (input.kind) {
        case PointerInput::Kind::Down:
            Down(input);
            break;
        case PointerInput::Kind::Move:
            Move(input);
            break;
        case PointerInput::Kind::Up:
            Up(input);
            break;
    }
}

void EventSystem::Down(const PointerInput& input) {
    Camera* camera = nullptr;
    Entity* hit = Raycast(input.position, &camera);
    Pointer& pointer = pointers_[input.pointerId];
    // A second down with the same id starts afresh: the earlier press or drag is dropped without
    // up or end events.
    pointer = Pointer{};
    PointerEventData& data = pointer.data;
    data.pointerId = input.pointerId;
    data.position = data.pressPosition = input.position;
    data.pressEventCamera = camera;
    data.pointerEnter = hit;
    // The handlers run before the press and drag are stored, so pointerPress and pointerDrag are
    // still empty inside OnPointerDown.
    Entity* press =
        Execute<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the nearest click handler takes the press, which is how a plain
    // Button gets its clicks. If a down handler takes it, a click follows only when that same
    // entity also handles clicks.
    pointer.press = press ? press : HandlerEntity<IPointerClickHandler>(hit);
    pointer.drag = HandlerEntity<IDragHandler>(hit);
    data.pointerPress = pointer.press;
    data.pointerDrag = pointer.drag;
}

void EventSystem::Move(const PointerInput& input) {
    auto it = pointers_.find(input.pointerId);
    if (it == pointers_.end()) {
        return;
    }
    Pointer& pointer = it->second;
    PointerEventData& data = pointer.data;
    // The delta needs the previous position, so it is taken before the position is overwritten.
    data.delta = input.position - data.position;
    data.position = input.position;
    Entity* drag = pointer.drag.get();
    if (!drag) {
        return;
    }
    // Measured from the press, not from the last move: with a threshold of 10, going from
    // (100,100) to (106,108) is exactly 10 and begins the drag. The same move then also sends
    // OnDrag.
    if (!data.dragging && glm::length(input.position - data.pressPosition) >= dragThreshold) {
        data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    if (data.dragging) {
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Up(const PointerInput& input) {
    auto it = pointers_.find(input.pointerId);
    if (it == pointers_.end()) {
        return;
    }
    // The record leaves the map before any handler runs, so IsPointerPressed is already false
    // inside them.
    Pointer pointer = std::move(it->second);
    pointers_.erase(it);
    PointerEventData& data = pointer.data;
    data.delta = input.position - data.position;
    data.position = input.position;
    Entity* over = Raycast(input.position);
    data.pointerEnter = over;
    if (Entity* press = pointer.press.get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // OnPointerUp may have destroyed the pressed entity. Without the first test, an empty
        // press would equal the nullptr found when no click handler is under the pointer.
        if (pointer.press && HandlerEntity<IPointerClickHandler>(over) == pointer.press.get()) {
            Execute<IPointerClickHandler>(pointer.press.get(),
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // A drag does not cancel the click: released over the pressed entity, the pointer sends up,
    // click, drop and end drag in that order. `dragging` stays true throughout, so a click handler
    // can tell.
    if (data.dragging) {
        Execute<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
        if (Entity* drag = pointer.drag.get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
}

}  // namespace Platform::UI
