#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/input/key_code.h"
#include "platform/ui/pointer_event.h"

namespace Common::UI::Button {

// Relays its object's pointer events to handlers that get the object.
class EventTriggerListener : public Platform::Component,
                             public Platform::UI::IPointerClickHandler,
                             public Platform::UI::IPointerDownHandler,
                             public Platform::UI::IPointerUpHandler {
  public:
    using VoidDelegate = Platform::Delegate<void(Platform::Entity*)>;
    using BoolDelegate = Platform::Delegate<void(Platform::Entity*, bool)>;
    using FloatDelegate = Platform::Delegate<void(Platform::Entity*, float)>;
    using VectorDelegate = Platform::Delegate<void(Platform::Entity*, glm::vec2)>;
    using ObjectDelegate = Platform::Delegate<void(Platform::Entity*, Platform::Entity*)>;
    using KeyCodeDelegate = Platform::Delegate<void(Platform::Entity*, Platform::KeyCode)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;

    // The listener on the object (or the transform's object), added first when it has none.
    static EventTriggerListener* Get(Platform::Entity& go);
    static EventTriggerListener* Get(Platform::Transform& transform);

    void OnPointerClick(Platform::UI::PointerEventData& e) override;
    void OnPointerDown(Platform::UI::PointerEventData& e) override;
    void OnPointerUp(Platform::UI::PointerEventData& e) override;
    // Pointer enter and exit, selection and its update, as a toolkit that tracks hovering
    // and selection reports them.
    void OnPointerEnter(Platform::UI::PointerEventData& e);
    void OnPointerExit(Platform::UI::PointerEventData& e);
    void OnSelect();
    void OnUpdateSelected();
};

}  // namespace Common::UI::Button
