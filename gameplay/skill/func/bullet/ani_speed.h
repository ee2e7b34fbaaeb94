#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "platform/anim/animation_player.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Sets the animation player's speed to the bullet attribute "startSpeed" at each start.
class AniSpeed : public Base {
  public:
    // The animation player on the object, taken when made.
    Platform::Ref<Platform::AnimationPlayer> ani;

    void OnCreate() override;
    void OnBulletInit() override;
};

}  // namespace Quorvel::Skill::Func::Bullet
