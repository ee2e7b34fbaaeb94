/*
 * Finds the animation player once at creation and writes its speed at each bullet start; the speed
 * stays unchanged when the player or the bullet is missing.
 */
#include "gameplay/skill/func/bullet/ani_speed.h"

#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void AniSpeed::OnCreate() {
    Base::OnCreate();
    ani = Platform::Ref<Platform::AnimationPlayer>(
        entity().GetComponent<Platform::AnimationPlayer>());
}

void AniSpeed::OnBulletInit() {
    Platform::AnimationPlayer* player = ani.get();
    if (player && attr()) {
        player->speed = attr()->GetVal("startSpeed");
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
