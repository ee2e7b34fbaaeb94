#pragma once

#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/base.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// Runs the execute callback of emitter `emitterId` when the last active bullet under the
// bullet's parent recovers, so a volley fires its follow-up once all of it is gone.
class EmitOnAllChildDis : public Base {
  public:
    int emitterId = 0;
    // Looked up in Env.emitters at every start; missing when not registered.
    Platform::Ref<Emitter> emitter;

    void OnBulletInit() override;
    // When the parent holds at most one active child (this bullet) and the emitter was found.
    void OnBulletRecover() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
