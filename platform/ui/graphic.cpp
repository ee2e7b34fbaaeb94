/*
 * Looks up a graphic's rectangle and canvas anew on each call, so a change of parent needs no
 * update here.
 */
#include "platform/ui/graphic.h"

#include "platform/core/entity.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Platform::UI {

RectTransform* Graphic::rectTransform() const {
    return entity().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return entity().GetComponentInParent<Canvas>();
}

}  // namespace Platform::UI
