#pragma once

#include "gameplay/skill/func/bullet/special/trigger_player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Finds the TriggerPlayer on `owner`'s object and adds `handler` to its set. Returns it; a
// missing one is logged under the owner's type name and the handler is not added, since the
// owner then never hears the hero.
Platform::Ref<TriggerPlayer> HookTriggerPlayer(
    Platform::Component& owner,
    const Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter>::Handler& handler);

}  // namespace Quorvel::Skill::Func::Bullet::Special
