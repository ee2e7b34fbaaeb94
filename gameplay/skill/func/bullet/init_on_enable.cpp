/*
 * Resolves both references at creation and reuses them at each enabling, so an emitter registered
 * under the id later is not picked up.
 */
#include "gameplay/skill/func/bullet/init_on_enable.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void InitOnEnable::OnCreate() {
    Env* hub = Env::ins();
    env = Platform::Ref<Env>(hub);
    bullet = Platform::Ref<Skill::Bullet>(entity().GetComponent<Skill::Bullet>());
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Skill::Emitter>();
}

void InitOnEnable::OnEnable() {
    if (Skill::Bullet* owner = bullet.get()) {
        // A missing emitter does not stop the start; Init then receives null.
        owner->Init(emitter.get());
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
