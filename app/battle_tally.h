#pragma once

#include <cstdint>
#include <string>

#include "gameplay/buff/buff_stats.h"
#include "gameplay/enemy/base.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"

namespace Quorvel {
class Env;
}

namespace Quorvel::App {

// Counts the enemies of the battles a run goes through, for the runner's summary line: every
// EnemySpawn and EnemyDead of each hub, and the enemies alive in the last hub.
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
    // Enemies in the current hub's registry; 0 without a hub.
    int64_t alive() const;
    // ", S enemies spawned, A alive, D dead, B buffs added, T stacked, R reacted, E ended", or
    // empty when no battle ran. The buff counts are those since the first battle was seen.
    std::string Summary() const;

  private:
    void Unwatch();

    Platform::Ref<Env> watched_;
    bool sawBattle_ = false;
    int64_t spawned_ = 0;
    int64_t dead_ = 0;
    Buff::BuffStats buffsAtStart_;
    Platform::Function<void(Platform::Ref<Enemy::Base>)> onSpawn_;
    Platform::Function<void(Platform::Ref<Enemy::Base>)> onDead_;
};

}  // namespace Quorvel::App
