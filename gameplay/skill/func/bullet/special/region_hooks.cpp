#include "gameplay/skill/func/bullet/special/region_hooks.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Platform::Ref<GamePlay::Func::Region> HookRegion(Platform::Component& owner,
                                                 const RegionHandlers& handlers) {
    GamePlay::Func::Region* region = owner.entity().GetComponent<GamePlay::Func::Region>();
    if (!region) {
        Platform::Log::WarningF(
            "{} on '{}': the bullet has no GamePlay::Func::Region, so it never reacts to "
            "visits; add a Region to the bullet template",
            owner.typeName(), owner.entity().name());
        return {};
    }
    region->OnEnterRegion += handlers.enter;
    region->iterator.OnTravalRegion += handlers.travel;
    region->OnLeaveRegion += handlers.leave;
    return Platform::Ref<GamePlay::Func::Region>(region);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
