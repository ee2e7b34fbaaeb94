/*
 * Sets the animation speed from the emitter's "startSpeed" attribute whenever its excute callback
 * runs. OnEnable wraps the callback already there, and OnDisable puts that one back.
 */
#include "gameplay/skill/func/emitter/set_ani_speed.h"

#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Emitter {

void SetAniSpeed::OnCreate() {
    // Must come first: it fills emitter, which attr and OnEnable rely on.
    Base::OnCreate();
    ani = Platform::Ref<Platform::AnimationPlayer>(
        entity().GetComponent<Platform::AnimationPlayer>());
}

void SetAniSpeed::OnExcute() {
    Platform::AnimationPlayer* player = ani.get();
    if (player && attr()) {
        player->speed = attr()->GetVal("startSpeed");
    }
}

void SetAniSpeed::OnEnable() {
    Skill::Emitter* owner = emitter.get();
    if (!owner) {
        return;
    }
    previous_ = owner->excute;
    // The lambda takes its own copy, because OnDisable clears previous_ while a later writer may
    // still hold the joined callback.
    Skill::Emitter::ExcuteFunc before = previous_;
    joined_ = Skill::Emitter::ExcuteFunc([this, before] {
        if (before) {
            before();
        }
        OnExcute();
    });
    owner->excute = joined_;
}

void SetAniSpeed::OnDisable() {
    Skill::Emitter* owner = emitter.get();
    // Only undo its own joining: a later writer of `excute` keeps what it set.
    if (owner && joined_ && owner->excute == joined_) {
        owner->excute = previous_;
    }
    previous_ = nullptr;
    joined_ = nullptr;
}

}  // namespace Quorvel::Skill::Func::Emitter
