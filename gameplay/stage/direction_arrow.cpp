/*
 * Builds the frame that arrows are pinned to and puts pooled arrows up for given targets. OnCreate
 * computes one frame from the screen size at that moment, and AddArrow shares it with each arrow
 * through Init.
 */
#include "gameplay/stage/direction_arrow.h"

#include "common/object_pool/pool_extensions.h"
#include "common/utils/camera_view.h"
#include "gameplay/stage/direction_arrow_item.h"

namespace Quorvel::UI {

void DirectionArrow::OnCreate() {
    glm::vec2 screen = Common::Utils::screenRect().size();
    glm::vec2 low(offsetWidth / 2, offsetHeight / 2);
    // On a 1920 by 1080 screen with insets of 100 and 60, low is (50, 30) and high is (1870,
    // 1050), which puts the centre at (960, 540).
    glm::vec2 high = low + screen - glm::vec2(offsetWidth, offsetHeight);
    pointsContainer = std::make_shared<PointsContainer>();
    pointsContainer->points = {low, {low.x, high.y}, high, {high.x, low.y}};
    pointsContainer->center = (low + high) / 2.0f;
}

Platform::Task<void> DirectionArrow::AddArrow(Platform::Entity* target, float offset,
                                              Platform::Sprite* sprite) {
    Platform::Ref<DirectionArrow> self(this);
    // Target and sprite may be destroyed while the pool is awaited, so references carry them
    // across instead of the raw pointers.
    Platform::Ref<Platform::Entity> aimed(target);
    Platform::Ref<Platform::Sprite> picture(sprite);
    auto reference = std::make_shared<Platform::AssetReference>(TemplateItem);
    Platform::Ref<Platform::Entity> arrow =
        co_await Common::ObjectPool::PoolExtensions::CreateFromPool(reference, this, -1);
    Platform::Entity* shown = arrow.get();
    if (!shown || !self) {
        co_return;
    }
    shown->transform().SetParent(&self->transform(), false);
    auto* item = shown->GetComponent<DirectionArrowItem>();
    if (!item) {
        co_return;
    }
    // Init sets the icon's alpha to 0, so the sprite and alpha 1 have to follow it; without a
    // sprite the icon stays invisible.
    item->Init(aimed.get(), offset, self->canvas.get(), self->pointsContainer);
    if (Platform::Sprite* given = picture.get()) {
        if (Platform::UI::Image* image = item->icon.get()) {
            image->sprite = Platform::Ref<Platform::Sprite>(given);
            image->color.a = 1;
        }
    }
}

}  // namespace Quorvel::UI
