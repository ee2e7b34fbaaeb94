/*
 * Copies both edge offsets from the target each frame; anchors are not touched, so the rectangles
 * match only where those agree.
 */
#include "common/ui/copy_transform.h"

#include "platform/core/entity.h"

namespace Common::UI {

void CopyTransform::OnUpdate(float) {
    auto* own = entity().GetComponent<Platform::UI::RectTransform>();
    if (!target || !own) {
        return;
    }
    own->setOffsetMin(target->offsetMin());
    own->setOffsetMax(target->offsetMax());
}

}  // namespace Common::UI
