#pragma once

#include "gameplay/move/acc_move.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/anim/animation_player.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Bullet {

// Plays the animation at `scale` x the accelerating mover's speed every fixed step while the
// mover is enabled, and at speed 1 otherwise.
class AccMoveAniSpeed : public Base {
  public:
    float scale = 1;
    // The mover and the animation player on the object, taken when made.
    Platform::Ref<GamePlay::Func::AccMove> accMove;
    Platform::Ref<Platform::AnimationPlayer> ani;

    void OnCreate() override;
    void OnFixedUpdate(float fixedDeltaTime) override;
};

}  // namespace Quorvel::Skill::Func::Bullet
