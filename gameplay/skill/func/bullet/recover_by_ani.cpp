/*
 * Builds one callback at creation and assigns it to the player's current state at each start, so
 * the animation has to be current before this hook runs. Without a player or current state nothing
 * is set, and something else has to end the bullet.
 */
#include "gameplay/skill/func/bullet/recover_by_ani.h"

#include "gameplay/skill/bullet.h"
#include "platform/anim/animation_state.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void RecoverByAni::OnCreate() {
    Base::OnCreate();
    ani = Platform::Ref<Platform::AnimationPlayer>(
        entity().GetComponent<Platform::AnimationPlayer>());
    // The callback captures a reference to the bullet instead of this component, and checks it
    // when the animation ends.
    Platform::Ref<Skill::Bullet> owner = bullet;
    recover_ = Platform::Function<void()>([owner] {
        if (Skill::Bullet* b = owner.get()) {
            b->Recover();
        }
    });
}

void RecoverByAni::OnBulletInit() {
    Platform::AnimationPlayer* player = ani.get();
    Platform::AnimationState* state = player ? player->current() : nullptr;
    if (state) {
        // Set, not added: the state's end runs only this bullet's Recover.
        state->events.OnEnd = recover_;
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
