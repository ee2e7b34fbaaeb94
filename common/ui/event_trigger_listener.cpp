/*
 * Turns the UI's pointer and selection callbacks into events that others can subscribe to on an
 * object. Get supplies the listener, and each callback invokes its event with the object it sits
 * on.
 */
#include "common/ui/event_trigger_listener.h"

namespace Common::UI::Button {

EventTriggerListener* EventTriggerListener::Get(Platform::Entity& go) {
    // An existing listener is reused, so repeated calls for one object share the same events.
    if (auto* listener = go.GetComponent<EventTriggerListener>()) {
        return listener;
    }
    return go.AddComponent<EventTriggerListener>();
}

EventTriggerListener* EventTriggerListener::Get(Platform::Transform& transform) {
    return Get(transform.entity());
}

void EventTriggerListener::OnPointerClick(Platform::UI::PointerEventData&) {
    // Passing the entity lets one handler serve several objects; the pointer data is not handed
    // on.
    onClick.Invoke(&entity());
}

void EventTriggerListener::OnPointerDown(Platform::UI::PointerEventData&) {
    onDown.Invoke(&entity());
}

void EventTriggerListener::OnPointerUp(Platform::UI::PointerEventData&) {
    onUp.Invoke(&entity());
}

void EventTriggerListener::OnPointerEnter(Platform::UI::PointerEventData&) {
    onEnter.Invoke(&entity());
}

void EventTriggerListener::OnPointerExit(Platform::UI::PointerEventData&) {
    onExit.Invoke(&entity());
}

void EventTriggerListener::OnSelect() {
    onSelect.Invoke(&entity());
}

void EventTriggerListener::OnUpdateSelected() {
    onUpdateSelect.Invoke(&entity());
}

}  // namespace Common::UI::Button
