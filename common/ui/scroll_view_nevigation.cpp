/*
 * Looks up the scroll view's parts once at creation, and works out rectangle centres in world
 * space on request. A child path that is not found leaves its field null without a message.
 */
#include "common/ui/scroll_view_nevigation.h"

#include "platform/core/entity.h"
#include "platform/core/transform.h"

namespace Common::UI {
namespace {

Platform::UI::RectTransform* RectAt(const Platform::Transform& from, std::string_view path) {
    Platform::Transform* found = from.Find(path);
    return found ? found->entity().GetComponent<Platform::UI::RectTransform>() : nullptr;
}

}  // namespace

void ScrollViewNevigation::OnCreate() {
    scrollRect = entity().GetComponent<Platform::UI::ScrollRect>();
    rectTransform = entity().GetComponent<Platform::UI::RectTransform>();
    viewport = RectAt(transform(), "Viewport");
    content = RectAt(transform(), "Viewport/Content");
}

glm::vec3 ScrollViewNevigation::Clear_Pivot_Offset(const Platform::UI::RectTransform& rect) const {
    const Platform::Transform& t = rect.transform();
    glm::vec3 local = t.localPosition();
    glm::vec2 size = rect.size();
    // The pivot sits at the local position, so the centre is (0.5 - pivot) sizes away: pivot.x 0
    // and width 100 shift x by 50.
    glm::vec3 centre(local.x + (0.5f - rect.pivot.x) * size.x,
                     local.y + (0.5f - rect.pivot.y) * size.y, local.z);
    // Without a parent, local space is already world space.
    return t.parent() ? t.parent()->TransformPoint(centre) : centre;
}

}  // namespace Common::UI
