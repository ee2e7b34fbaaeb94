/*
 * Registers the object's IBullet with the hub and takes it out again, looking the bullet up afresh
 * both times and doing nothing without a hub or bullet.
 */
#include "gameplay/skill/func/bullet/bird_tag.h"

#include "gameplay/hub/env.h"
#include "gameplay/skill/ibullet.h"
#include "platform/core/entity.h"

namespace Quorvel::Skill::Func::Bullet {

void BirdTag::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
}

void BirdTag::OnEnable() {
    Env* hub = env.get();
    if (auto* bullet = entity().GetComponent<IBullet>(); hub && bullet) {
        hub->birds.Add(element, Platform::Ref<IBullet>(bullet));
    }
}

void BirdTag::OnDisable() {
    Env* hub = env.get();
    if (auto* bullet = entity().GetComponent<IBullet>(); hub && bullet) {
        // `element` must still be the value used at enabling, since the entry is removed under it.
        hub->birds.Remove(element, Platform::Ref<IBullet>(bullet));
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
