/*
 * Ties an object's animation speed to its AccMove; both are looked up once at creation, and the
 * speed is copied over again at each fixed step.
 */
#include "gameplay/skill/func/bullet/acc_move_ani_speed.h"

#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void AccMoveAniSpeed::OnCreate() {
    Base::OnCreate();
    accMove =
        Platform::Ref<GamePlay::Func::AccMove>(entity().GetComponent<GamePlay::Func::AccMove>());
    ani = Platform::Ref<Platform::AnimationPlayer>(
        entity().GetComponent<Platform::AnimationPlayer>());
}

void AccMoveAniSpeed::OnFixedUpdate(float) {
    Platform::AnimationPlayer* player = ani.get();
    if (!player) {
        return;
    }
    GamePlay::Func::AccMove* mover = accMove.get();
    // With scale 0.5 and a mover speed of 6 the animation plays at 3.
    player->speed = mover && mover->enabled() ? scale * mover->speed : 1.0f;
}

}  // namespace Quorvel::Skill::Func::Bullet
