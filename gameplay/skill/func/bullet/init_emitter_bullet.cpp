/*
 * Each enabling renews both references and then hands over to refreshBulletAttr, which can also be
 * called alone to restart the bullet without a new lookup.
 */
#include "gameplay/skill/func/bullet/init_emitter_bullet.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void InitEmitterBullet::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
}

void InitEmitterBullet::OnEnable() {
    bullet = Platform::Ref<Skill::Bullet>(entity().GetComponent<Skill::Bullet>());
    Env* hub = env.get();
    // Without a hub the reference is empty, and Init below receives null.
    emitter = hub ? hub->emitters.Get(emitterId) : Platform::Ref<Skill::Emitter>();
    refreshBulletAttr();
}

void InitEmitterBullet::refreshBulletAttr() {
    if (Skill::Bullet* owner = bullet.get()) {
        owner->Init(emitter.get());
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
