/*
 * Copies an attribute into the size of the region found at creation.
 */
#include "gameplay/skill/func/bullet/region_area.h"

#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void RegionArea::OnCreate() {
    Base::OnCreate();
    region = Platform::Ref<GamePlay::Func::Region>(entity().GetComponent<GamePlay::Func::Region>());
}

void RegionArea::OnBulletInit() {
    GamePlay::Func::Region* area = region.get();
    if (area && attr()) {
        // Assigned, not multiplied, so repeated starts don't build up; without attributes the
        // region keeps its present scale.
        area->scale = attr()->GetVal("area");
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
