/*
 * Turns an enemy's base speed and its list of slow-downs into the speed of the chaser on the same
 * object. Every change of the list recomputes the speed from the base speed, so slow-downs neither
 * compound nor leave rounding behind when they end. The listeners bound in OnCreate tie this to
 * Live: a new life clears the list and starts the chaser, a death clears it and stops the chaser,
 * and a hold pauses it.
 */
#include "gameplay/enemy/move.h"

#include <algorithm>
#include <stdexcept>

#include "gameplay/enemy/live.h"
#include "gameplay/hub/env.h"
#include "gameplay/move/move_to_target.h"

namespace Quorvel::Enemy {

float Move::baseSpeed() const {
    const Live* live = enemyLive.get();
    return live ? live->moveSpeed : 0;
}

void Move::setBaseSpeed(float value) {
    if (Live* live = enemyLive.get()) {
        live->moveSpeed = value;
    }
    if (GamePlay::Func::MoveToTarget* chaser = moveToTarget.get()) {
        chaser->moveSpeed = value;
    }
}

std::optional<float> Move::moveSpeed() const {
    const GamePlay::Func::MoveToTarget* chaser = moveToTarget.get();
    if (!chaser) {
        return std::nullopt;
    }
    return chaser->moveSpeed;
}

void Move::setMoveSpeed(std::optional<float> value) {
    // Tested before the chaser is looked up, so an empty value throws even on an object without a
    // chaser.
    if (!value) {
        throw std::invalid_argument("Move.moveSpeed needs a number");
    }
    if (GamePlay::Func::MoveToTarget* chaser = moveToTarget.get()) {
        chaser->moveSpeed = *value;
    }
}

float Move::speedMod() const {
    // Starting at 0 ignores negative entries, so they cannot speed the enemy up. Entries of 30 and
    // 50 give 0.5, not 0.8.
    float strongest = 0;
    for (float mod : speedMods) {
        strongest = std::max(strongest, mod);
    }
    return strongest / 100;
}

void Move::AddSpeedMod(float mod) {
    speedMods.push_back(mod);
    ApplySpeedMod();
}

void Move::RemoveSpeedMod(float mod) {
    // Compares floats exactly: pass the very value given to AddSpeedMod. Of two equal entries one
    // stays, so another source's slow-down goes on.
    auto found = std::find(speedMods.begin(), speedMods.end(), mod);
    if (found != speedMods.end()) {
        speedMods.erase(found);
    }
    ApplySpeedMod();
}

// With base speed 4, a strongest entry of 30 gives 4 x 0.7 = 2.8, and 120 gives -0.8, raised to 0.
// This overwrites a speed written through setMoveSpeed.
void Move::ApplySpeedMod() {
    // A slow-down past 100 % stops the enemy; it never turns it round.
    float speed = std::max(0.0f, baseSpeed() * (1.0f - speedMod()));
    if (GamePlay::Func::MoveToTarget* chaser = moveToTarget.get()) {
        chaser->moveSpeed = speed;
    }
}

void Move::OnCreate() {
    env = Env::ins();
    Platform::Entity& self = entity();
    moveToTarget = self.GetComponent<GamePlay::Func::MoveToTarget>();
    enemyLive = self.GetComponent<Live>();
    onInit_ = Platform::Function<void(int)>::Bind(this, &Move::OnInitHandler);
    onDead_ = Platform::Function<void()>::Bind(this, &Move::OnDeadHandler);
    onImmobilize_ = Platform::Function<void(bool)>::Bind(this, &Move::OnImmobilizeHandler);
    if (Live* live = enemyLive.get()) {
        live->OnInit.AddListener(onInit_);
        live->OnDead.AddListener(onDead_);
        live->OnImmobilize.AddListener(onImmobilize_);
    }
    GamePlay::Func::MoveToTarget* chaser = moveToTarget.get();
    // A target that is already set is kept; the player only fills an empty one.
    if (chaser && !chaser->target && env) {
        chaser->target = env->player;
    }
}

void Move::OnDestroy() {
    if (Live* live = enemyLive.get()) {
        live->OnInit.RemoveListener(onInit_);
        live->OnDead.RemoveListener(onDead_);
        live->OnImmobilize.RemoveListener(onImmobilize_);
    }
}

void Move::OnInitHandler(int) {
    SetChasing(true);
    // Cleared before the speed is applied, so the life starts at full base speed. That speed is
    // read here, so it must be in place before OnInit is raised.
    speedMods.clear();
    ApplySpeedMod();
}

void Move::OnDeadHandler() {
    speedMods.clear();
    SetChasing(false);
}

void Move::OnImmobilizeHandler(bool immobile) {
    // The end of a push or a hold after the death must not set a corpse chasing again.
    const Live* live = enemyLive.get();
    bool alive = live && live->hp() > 0 && !live->isDying();
    SetChasing(!immobile && alive);
}

void Move::SetChasing(bool on) {
    if (GamePlay::Func::MoveToTarget* chaser = moveToTarget.get()) {
        chaser->setEnabled(on);
    }
}

}  // namespace Quorvel::Enemy
