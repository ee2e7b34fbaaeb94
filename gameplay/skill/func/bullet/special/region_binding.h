#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/physics/collider2d.h"
#include "platform/reflect/markers.h"

namespace GamePlay::Func {
class Region;
}

namespace Quorvel::Skill::Func::Bullet::Special {

// How the special components that act on a Region of their object find it and hook into its
// callbacks. Main thread only.
class QUORVEL_HIDDEN RegionBinding {
  public:
    using Handler = Platform::Function<void(Platform::Ref<Platform::Collider2D>)>;

    RegionBinding() = delete;

    // The Region on `owner`'s object; nothing, with an error naming the object and the
    // component, when it has none.
    static Platform::Ref<GamePlay::Func::Region> Find(Platform::Component& owner);
    // Adds (`bind`) or removes `handler` on the region's travel callback.
    static void Traval(const Platform::Ref<GamePlay::Func::Region>& region, const Handler& handler,
                       bool bind);
    // The same on the enter and the leave callbacks.
    static void EnterLeave(const Platform::Ref<GamePlay::Func::Region>& region,
                           const Handler& onEnter, const Handler& onLeave, bool bind);
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
