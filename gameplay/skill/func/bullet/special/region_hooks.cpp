/*
 * Connects a component's set of up to three handlers to the callbacks of the Region on its object.
 * Find locates the region, Attach runs each handler through Toggle, and HookRegion does both in
 * one call. The handlers must not change between attaching and detaching, since removal looks for
 * the handler that was added.
 */
#include "gameplay/skill/func/bullet/special/region_hooks.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {
namespace {

void Toggle(Platform::Delegate<void(Platform::Ref<Platform::Collider2D>)>& callback,
            const RegionHandlers::Handler& handler, bool on) {
    // A component fills in just the handlers it needs; an unset one is skipped on removal as well
    // as on adding.
    if (!handler) {
        return;
    }
    if (on) {
        callback.Add(handler);
    } else {
        callback.Remove(handler);
    }
}

}  // namespace

Platform::Ref<GamePlay::Func::Region> RegionHandlers::Find(const Platform::Component& owner) {
    auto* region = owner.entity().GetComponent<GamePlay::Func::Region>();
    if (!region) {
        Platform::Log::WarningF(
            "{} on '{}': the bullet has no GamePlay::Func::Region, so it never reacts to "
            "visits; add a Region to the bullet template",
            owner.typeName(), owner.entity().name());
    }
    return Platform::Ref<GamePlay::Func::Region>(region);
}

void RegionHandlers::Attach(const Platform::Ref<GamePlay::Func::Region>& region, bool on) const {
    GamePlay::Func::Region* found = region.get();
    if (!found) {
        return;
    }
    Toggle(found->OnEnterRegion, enter, on);
    Toggle(found->iterator.OnTravalRegion, travel, on);
    Toggle(found->OnLeaveRegion, leave, on);
}

Platform::Ref<GamePlay::Func::Region> HookRegion(Platform::Component& owner,
                                                 const RegionHandlers& handlers) {
    Platform::Ref<GamePlay::Func::Region> region = RegionHandlers::Find(owner);
    // The set may be a temporary, as nothing is detached later; a component that has to detach
    // keeps its own RegionHandlers.
    handlers.Attach(region, true);
    return region;
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
