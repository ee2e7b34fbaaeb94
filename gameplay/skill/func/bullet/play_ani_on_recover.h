#pragma once

#include <memory>

#include "gameplay/skill/func/bullet/base.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/anim/animation_state.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"

namespace Quorvel::Skill::Func::Bullet {

// An end animation: when the bullet ends, `aniClip` plays from its start and the bullet returns
// to its pool only once the clip has ended.
class PlayAniOnRecover : public Base {
  public:
    // The player (the object's own when not set) and the clip.
    Platform::Ref<Platform::AnimationPlayer> ani;
    std::shared_ptr<Platform::AnimationClip> aniClip;
    // The wait of the playing end animation, and its state.
    QUORVEL_HIDDEN Platform::CompletionSource<bool> source;
    Platform::Ref<Platform::AnimationState> aniState;

    void OnCreate() override;
    void OnBulletRecover() override;

  private:
    Platform::Task<void> PlayEnd();
};

}  // namespace Quorvel::Skill::Func::Bullet
