/*
 * Looks up the TriggerPlayer beside a component and adds a touch handler to its trigger set.
 */
#include "gameplay/skill/func/bullet/special/player_trigger_hook.h"

#include "platform/core/entity.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet::Special {

Platform::Ref<TriggerPlayer> HookTriggerPlayer(
    Platform::Component& owner,
    const Common::Physics2D::Triggers<Common::Physics2D::TriggerEnter>::Handler& handler) {
    TriggerPlayer* set = owner.entity().GetComponent<TriggerPlayer>();
    if (!set) {
        Platform::Log::WarningF(
            "{} on '{}': the object has no Quorvel::Skill::Func::Bullet::Special::TriggerPlayer, "
            "so it never hears the hero; add one to the template",
            owner.typeName(), owner.entity().name());
        // The empty reference is the caller's sign that nothing was hooked; its creation goes on,
        // so it must expect the reference to be empty.
        return {};
    }
    set->tris.Add(handler);
    return Platform::Ref<TriggerPlayer>(set);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
