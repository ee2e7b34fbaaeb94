#pragma once

#include "gameplay/skill/func/bullet/base.h"
#include "platform/anim/animation_player.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Ends the bullet when the animation playing at its start ends: at each start the end
// callback of the player's current state becomes the bullet's Recover.
class RecoverByAni : public Base {
  public:
    // The animation player on the object, taken when made.
    Platform::Ref<Platform::AnimationPlayer> ani;

    void OnCreate() override;
    void OnBulletInit() override;

  private:
    Platform::Function<void()> recover_;
};

}  // namespace Quorvel::Skill::Func::Bullet
