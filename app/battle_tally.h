#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "gameplay/buff/buff_stats.h"
#include "gameplay/enemy/base.h"
#include "gameplay/skill/func/bullet/special/special_stats.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::App {

// Counts the enemies and shots of the battles a run goes through, for the runner's summary
// line: every EnemySpawn, EnemyDead, hit (CauseDamage) and pick-up (PlayerGetItem) of each hub,
// the bullets its emitters started, the enemies alive in the last hub, and the gems dropped
// (those picked up plus those still lying).
class BattleTally {
  public:
    BattleTally() = default;
    BattleTally(const BattleTally&) = delete;
    BattleTally& operator=(const BattleTally&) = delete;
    ~BattleTally();

    // Call after every tick: starts counting on a hub that appeared since the last call.
    void Watch();
    int64_t spawned() const { return spawned_; }
    int64_t dead() const { return dead_; }
    int64_t hits() const { return hits_; }
    int64_t pickedUp() const { return picked_; }
    // Bullets started by the emitters registered in the hubs seen.
    int64_t shots() const;
    // Gems picked up plus gems lying in the hubs when they were last seen.
    int64_t gemsDropped() const;
    // Enemies in the current hub's registry; 0 without a hub.
    int64_t alive() const;
    // ", S enemies spawned, A alive, D dead, F shots fired, H hits, D kills, G gems dropped, P
    // picked up, B buffs added, T stacked, R reacted, E ended, specials: N damage, ... N sound",
    // or empty when no battle ran. The buff and special counts are those since the first
    // battle was seen.
    std::string Summary() const;

  private:
    void Unwatch();
    std::string SpecialsSummary() const;
    int64_t WatchedShots() const;

    Platform::Ref<Env> watched_;
    bool sawBattle_ = false;
    int64_t spawned_ = 0;
    int64_t dead_ = 0;
    int64_t hits_ = 0;
    int64_t picked_ = 0;
    int64_t gemsPicked_ = 0;
    // What the hubs no longer watched left: their shots and the gems lying in them.
    int64_t earlierShots_ = 0;
    int64_t earlierGemsLying_ = 0;
    Buff::BuffStats buffsAtStart_;
    Skill::Func::Bullet::Special::SpecialStats specialsAtStart_;
    Platform::Function<void(Platform::Ref<Enemy::Base>)> onSpawn_;
    Platform::Function<void(Platform::Ref<Enemy::Base>)> onDead_;
    Platform::Function<void(int)> onHit_;
    Platform::Function<void(int, glm::vec3)> onPickUp_;
};

}  // namespace Quorvel::App
