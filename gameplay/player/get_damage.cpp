/*
 * Turns contacts from the collision relay into damage reports. A contact raises the safe flag,
 * switches the relay off and starts the timer, and only then is an enemy looked for and its attack
 * passed to GetSpecialDamage. The timer's end lowers the flag and switches the relay on again
 * unless an invincibility is held. Invincible writes the relay's enabled state too, so neither
 * class can take it as its own.
 */
#include "gameplay/player/get_damage.h"

#include "common/physics2d/collision_relays.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/buff/hit_flash.h"
#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/player/invincible.h"
#include "platform/core/checked.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tasks/scheduler.h"

namespace Quorvel::Player {
namespace {

constexpr const char* kSafeInterval = "DamageSafe";

// The object touched: the one carrying the other collider's body (an enemy's hit collider sits
// on a child of the enemy), else the collider's own.
Platform::Entity* OtherObject(const Platform::Collision2D& collision) {
    if (Platform::Rigidbody2D* body = collision.rigidbody.get()) {
        return &body->entity();
    }
    Platform::Collider2D* collider = collision.collider.get();
    return collider ? &collider->entity() : nullptr;
}

}  // namespace

void GetDamage::GetSpecialDamage(int damage) {
    Buff::AddHitFlash(buffTarget.get());
    if (!OnDamage.empty()) {
        OnDamage.Invoke(damage);
    }
}

void GetDamage::OnCreate() {
    env = Env::ins();
    buffTarget = entity().GetComponent<Buff::BuffTarget>();
    colEnter = entity().GetComponent<Common::Physics2D::CollisionEnter>();
    // Kept in a member so that OnDisable hands Remove the same function that OnEnable added.
    onContact_ =
        Platform::Function<void(const Platform::Collision2D&)>::Bind(this, &GetDamage::OnContact);
}

void GetDamage::OnEnable() {
    if (Common::Physics2D::CollisionEnter* relay = colEnter.get()) {
        relay->OnCollision.Add(onContact_);
    }
}

void GetDamage::OnDisable() {
    if (Common::Physics2D::CollisionEnter* relay = colEnter.get()) {
        relay->OnCollision.Remove(onContact_);
    }
}

void GetDamage::OnDestroy() {
    OnDamage.Clear();
}

void GetDamage::OnContact(const Platform::Collision2D& collision) {
    // The flag is needed besides the relay: an invincibility ending during the interval switches
    // the relay on, and contacts must still be ignored then.
    if (isDamageSafe) {
        return;
    }
    isDamageSafe = true;
    if (Common::Physics2D::CollisionEnter* relay = colEnter.get()) {
        relay->setEnabled(false);
    }
    // Started before the enemy is looked up, so a contact that deals no damage opens the safe
    // interval as well.
    Platform::Invoke(*this, kSafeInterval, hurtInterval, [this] { EndSafeInterval(); });
    Enemy::Base* enemy = nullptr;
    if (Platform::Entity* other = OtherObject(collision)) {
        enemy = other->GetComponent<Enemy::Base>();
    }
    // Written for every contact that passes the flag, so touching something without an enemy
    // clears it.
    enmey = enemy;
    // Returning here skips the hit flash as well as the damage report.
    if (!enemy || enemy->atk == 0 || enemy->harmless) {
        return;
    }
    GetSpecialDamage(Platform::TruncateToInt(enemy->atk));
    if (auto* live = dynamic_cast<Enemy::Live*>(enemy)) {
        live->ResetColPlayer();
    }
}

void GetDamage::EndSafeInterval() {
    isDamageSafe = false;
    // An invincibility still held keeps contacts off; its end switches the relay on.
    const Invincible* invincible = entity().GetComponent<Invincible>();
    // Take a contact at 0 s, an interval of 0.5 s and a hold released at 0.8 s: the flag falls
    // here at 0.5, and Invincible switches the relay on at 0.8.
    if (invincible && invincible->invincibles() > 0) {
        return;
    }
    if (Common::Physics2D::CollisionEnter* relay = colEnter.get()) {
        relay->setEnabled(true);
    }
}

}  // namespace Quorvel::Player
