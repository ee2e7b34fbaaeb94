/*
 * Keeps the hub's tower list in step with the enabled towers: OnCreate takes the hub, OnEnable
 * appends this tower and OnDisable removes it.
 */
#include "gameplay/skill/func/bullet/tower_tag.h"

#include <algorithm>

#include "gameplay/hub/env.h"

namespace Quorvel::Skill::Func::Bullet {

void TowerTag::OnCreate() {
    env = Platform::Ref<Env>(Env::ins());
}

void TowerTag::OnEnable() {
    if (Env* hub = env.get()) {
        hub->towers.push_back(Platform::Ref<TowerTag>(this));
    }
}

void TowerTag::OnDisable() {
    if (Env* hub = env.get()) {
        auto found =
            std::find(hub->towers.begin(), hub->towers.end(), Platform::Ref<TowerTag>(this));
        // Erasing the end iterator is undefined, so an absent entry is skipped.
        if (found != hub->towers.end()) {
            hub->towers.erase(found);
        }
    }
}

}  // namespace Quorvel::Skill::Func::Bullet
