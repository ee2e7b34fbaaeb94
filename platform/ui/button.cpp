/*
 * Sends pointer clicks and clicks made by code down one path, so both obey the same conditions.
 */
#include "platform/ui/button.h"

namespace Platform::UI {

void Button::Click() {
    if (interactable && isActiveAndEnabled()) {
        onClick.Invoke();
    }
}

}  // namespace Platform::UI

namespace Platform::UI {

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

}  // namespace Platform::UI
