/*
 * Turns the platform's virtual pointer callbacks into delegates that other code can fill without
 * deriving from the class. Each override passes its event straight to the field of the same kind
 * and keeps nothing between events.
 */
#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/ui/pointer_event.h"

namespace Common::UI {

// Relays seven pointer events of its object to handler fields; destroying it clears them.
class ObjectDragHandler : public Platform::Component,
                          public Platform::UI::IBeginDragHandler,
                          public Platform::UI::IDragHandler,
                          public Platform::UI::IEndDragHandler,
                          public Platform::UI::IDropHandler,
                          public Platform::UI::IPointerDownHandler,
                          public Platform::UI::IPointerClickHandler,
                          public Platform::UI::IPointerUpHandler {
  public:
    using Handler = Platform::Delegate<void(Platform::UI::PointerEventData&)>;
    // Handlers get the event by reference, so a change one of them makes stays in the event after
    // the call.
    Handler onBeginDrag;
    Handler onDrag;
    Handler onEndDrag;
    Handler onDrop;
    Handler onPointerDown;
    Handler onPointerClick;
    Handler onPointerUp;

    // An event kind needs its interface among the bases, its field and its override here, and its
    // entry in the list that OnDestroy clears.
    void OnBeginDrag(Platform::UI::PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(Platform::UI::PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(Platform::UI::PointerEventData& e) override { onEndDrag.Invoke(e); }
    void OnDrop(Platform::UI::PointerEventData& e) override { onDrop.Invoke(e); }
    void OnPointerDown(Platform::UI::PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerClick(Platform::UI::PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnPointerUp(Platform::UI::PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnDestroy() override;
};

}  // namespace Common::UI
