#include "app/battle_tally.h"

#include <fmt/format.h>

#include "gameplay/hub/env.h"

namespace Quorvel::App {

BattleTally::~BattleTally() {
    Unwatch();
}

void BattleTally::Watch() {
    Env* env = Env::ins();
    if (!env || watched_.get() == env) {
        return;
    }
    Unwatch();
    watched_ = Platform::Ref<Env>(env);
    if (!sawBattle_) {
        buffsAtStart_ = Buff::BuffStats::ins();
    }
    sawBattle_ = true;
    onSpawn_ = [this](Platform::Ref<Enemy::Base>) { ++spawned_; };
    onDead_ = [this](Platform::Ref<Enemy::Base>) { ++dead_; };
    env->gameEvent.EnemySpawn.AddListener(onSpawn_);
    env->gameEvent.EnemyDead.AddListener(onDead_);
}

void BattleTally::Unwatch() {
    if (Env* env = watched_.get()) {
        env->gameEvent.EnemySpawn.RemoveListener(onSpawn_);
        env->gameEvent.EnemyDead.RemoveListener(onDead_);
    }
    watched_ = nullptr;
}

int64_t BattleTally::alive() const {
    Env* env = watched_.get();
    return env ? static_cast<int64_t>(env->enemies.size()) : 0;
}

std::string BattleTally::Summary() const {
    if (!sawBattle_) {
        return {};
    }
    const Buff::BuffStats& now = Buff::BuffStats::ins();
    return fmt::format(
        ", {} enemies spawned, {} alive, {} dead, {} buffs added, {} stacked, {} reacted, {} ended",
        spawned_, alive(), dead_, now.added - buffsAtStart_.added,
        now.stacked - buffsAtStart_.stacked, now.reacted - buffsAtStart_.reacted,
        now.ended - buffsAtStart_.ended);
}

}  // namespace Quorvel::App
