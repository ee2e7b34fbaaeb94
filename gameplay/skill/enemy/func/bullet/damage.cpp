/*
 * Passes an enemy bullet's contacts on to the hero as damage, listening to the trigger relays from
 * creation until destruction through one stored handler, so that the removal matches the
 * subscription.
 */
#include "gameplay/skill/enemy/func/bullet/damage.h"

#include <cmath>

#include "common/object_pool/pool_extensions.h"
#include "gameplay/player/get_damage.h"
#include "platform/core/checked.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Enemy::Func::Bullet {
namespace {

// The tag of the hero's colliders.
constexpr const char* kPlayerTag = "Player";

}  // namespace

void Damage::OnCreate() {
    onContact_ = Platform::Function<void(Platform::Collider2D&)>::Bind(this, &Damage::OnContact);
    bulletTriggers.Add(onContact_);
}

void Damage::OnDestroy() {
    bulletTriggers.Remove(onContact_);
}

void Damage::OnContact(Platform::Collider2D& other) {
    if (other.entity().tag() != kPlayerTag) {
        return;
    }
    auto* hero = other.entity().GetComponent<::Quorvel::Player::GetDamage>();
    if (!hero) {
        Platform::Log::ErrorF("Enemy bullet '{}': the \"Player\" collider of '{}' has no GetDamage",
                              entity().name(), other.entity().name());
        return;
    }
    // Rounded up, so any positive fraction still costs a whole point: atk 10 with a factor of 0.75
    // gives 7.5 and deals 8.
    float harm = std::ceil(hero->bulletHarmReduce * static_cast<float>(atk));
    hero->GetSpecialDamage(Platform::TruncateToInt(harm));
    if (destroy) {
        // Done last, after the damage is dealt, because it gives away the object this component
        // sits on.
        Common::ObjectPool::PoolExtensions::PoolRecover(&entity());
    }
}

}  // namespace Quorvel::Skill::Enemy::Func::Bullet
