/*
 * Finds the Region on a component's object and adds or removes handlers on its callbacks. No state
 * is kept: the caller holds both the region reference and the handlers, and must pass the same
 * ones to unbind as it did to bind. A missing region is reported in Find alone; the binding calls
 * then return silently.
 */
#include "gameplay/skill/func/bullet/special/region_binding.h"

#include "gameplay/stage/region.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Platform::Ref<GamePlay::Func::Region> RegionBinding::Find(Platform::Component& owner) {
    auto* region = owner.entity().GetComponent<GamePlay::Func::Region>();
    if (!region) {
        Platform::Log::ErrorF(
            "{} on '{}': the object has no GamePlay::Func::Region, so the component never acts; "
            "add a Region to the bullet template",
            owner.typeName(), owner.entity().name());
    }
    return Platform::Ref<GamePlay::Func::Region>(region);
}

void RegionBinding::Traval(const Platform::Ref<GamePlay::Func::Region>& region,
                           const Handler& handler, bool bind) {
    GamePlay::Func::Region* found = region.get();
    // Lets a caller pass on the result of a failed Find without testing it first.
    if (!found) {
        return;
    }
    if (bind) {
        // Travel is a callback of the region's iterator, while enter and leave belong to the
        // region itself.
        found->iterator.OnTravalRegion.Add(handler);
    } else {
        found->iterator.OnTravalRegion.Remove(handler);
    }
}

void RegionBinding::EnterLeave(const Platform::Ref<GamePlay::Func::Region>& region,
                               const Handler& onEnter, const Handler& onLeave, bool bind) {
    GamePlay::Func::Region* found = region.get();
    if (!found) {
        return;
    }
    if (bind) {
        found->OnEnterRegion.Add(onEnter);
        found->OnLeaveRegion.Add(onLeave);
    } else {
        found->OnEnterRegion.Remove(onEnter);
        found->OnLeaveRegion.Remove(onLeave);
    }
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
