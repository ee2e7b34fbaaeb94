/*
 * Starts a bullet through small shared helpers that find the bullet, find the emitter and call
 * Init. InitEmitterBullet repeats both lookups at each enabling, so it picks up an emitter
 * registered since the last one. InitOnEnable keeps what it found at creation, so its emitter has
 * to be registered before that.
 */
#include "gameplay/skill/func/bullet/init_bullet.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/emitter.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {
namespace {

Platform::Ref<Skill::Bullet> BulletOf(const Platform::Component& owner) {
    return Platform::Ref<Skill::Bullet>(owner.entity().GetComponent<Skill::Bullet>());
}

// The emitter registered under `id` in the hub's emitters, or nothing.
Platform::Ref<Skill::Emitter> EmitterOf(const Platform::Ref<Env>& env, int id) {
    Env* hub = env.get();
    return hub ? hub->emitters.Get(id) : Platform::Ref<Skill::Emitter>();
}

void Start(const Platform::Ref<Skill::Bullet>& bullet,
           const Platform::Ref<Skill::Emitter>& emitter) {
    if (Skill::Bullet* owner = bullet.get()) {
        // Init runs even when the emitter reference is empty and then receives null; only a
        // missing bullet skips the start.
        owner->Init(emitter.get());
    }
}

}  // namespace

void InitEmitterBullet::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
}

void InitEmitterBullet::OnEnable() {
    bullet = BulletOf(*this);
    emitter = EmitterOf(env, emitterId);
    refreshBulletAttr();
}

void InitEmitterBullet::refreshBulletAttr() {
    // Uses the references from the latest enabling, so a call before the first one finds no bullet
    // and does nothing.
    Start(bullet, emitter);
}

void InitOnEnable::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
    bullet = BulletOf(*this);
    emitter = EmitterOf(env, emitterId);
}

void InitOnEnable::OnEnable() {
    Start(bullet, emitter);
}

}  // namespace Quorvel::Skill::Func::Bullet
