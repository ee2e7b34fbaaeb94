#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/ui/pointer_event.h"

namespace Platform::UI {

// A button: a click of the pointer on it, while it is interactable, invokes onClick.
class Button : public Component, public IPointerClickHandler {
  public:
    // Whether pointer clicks reach onClick; code may still invoke onClick itself.
    bool interactable = true;
    // Called on each click, in the order the handlers were added.
    Delegate<void()> onClick;

    // A click as the pointer would make it: invokes onClick when interactable and running.
    void Click();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Platform::UI
