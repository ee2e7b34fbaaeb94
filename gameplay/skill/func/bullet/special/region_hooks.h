#pragma once

#include "gameplay/stage/region.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The region callbacks a bullet component takes part in; a null handler is not added.
struct RegionHandlers {
    using Handler = Platform::Function<void(Platform::Ref<Platform::Collider2D>)>;
    Handler enter = nullptr;
    Handler travel = nullptr;
    Handler leave = nullptr;
};

// Finds the Region on `owner`'s object and adds the handlers to its enter, travel and leave
// callbacks. Returns the region; a missing one is logged under the owner's type name, since
// the owner then never reacts.
Platform::Ref<GamePlay::Func::Region> HookRegion(Platform::Component& owner,
                                                 const RegionHandlers& handlers);

}  // namespace Quorvel::Skill::Func::Bullet::Special
