#pragma once

#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/emitter/base.h"
#include "platform/anim/animation_player.h"
#include "platform/core/ref.h"

namespace Quorvel::Skill::Func::Emitter {

// At each shot of its emitter, sets the animation speed of the emitter's object to the
// emitter attribute "startSpeed". It joins the emitter's `excute` while enabled, after what
// was there.
class SetAniSpeed : public Base {
  public:
    // The animation player on the emitter's object, taken when made.
    Platform::Ref<Platform::AnimationPlayer> ani;

    // One shot: the animation speed := "startSpeed".
    void OnExcute();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Skill::Emitter::ExcuteFunc previous_;  // what `excute` held before this joined it
    Skill::Emitter::ExcuteFunc joined_;    // what this put there
};

}  // namespace Quorvel::Skill::Func::Emitter
