#pragma once

#include "gameplay/stage/region.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The callbacks of the Region on a special component's object that the component takes part
// in, and how it finds that Region. A component adds them for its whole life (HookRegion) or
// while it is enabled (Attach in OnEnable and OnDisable). Null handlers are not added. Main
// thread only.
struct QUORVEL_HIDDEN RegionHandlers {
    using Handler = Platform::Function<void(Platform::Ref<Platform::Collider2D>)>;

    Handler enter = nullptr;
    Handler travel = nullptr;
    Handler leave = nullptr;

    // The Region on `owner`'s object; nothing, with a warning naming the owner's type and
    // object (which then never reacts to visits), when it has none.
    static Platform::Ref<GamePlay::Func::Region> Find(const Platform::Component& owner);
    // Adds (`on`) or removes the handlers on `region`'s enter, travel and leave callbacks;
    // nothing for a missing region.
    void Attach(const Platform::Ref<GamePlay::Func::Region>& region, bool on) const;
};

// Finds the Region on `owner`'s object (RegionHandlers::Find) and adds the handlers for good;
// the region drops them when it is destroyed. Returns the region.
Platform::Ref<GamePlay::Func::Region> HookRegion(Platform::Component& owner,
                                                 const RegionHandlers& handlers);

}  // namespace Quorvel::Skill::Func::Bullet::Special
