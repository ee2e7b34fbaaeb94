/*
 * Keeps running totals of battle events over the hubs a run passes through and turns them into a
 * tail for the summary line. Watch compares the current hub with the one held; on a change it
 * unhooks the old hub, banks its shots and lying gems, and hooks four delegates to the new one.
 * Events add to the totals as they arrive, while shots, lying gems and living enemies are read
 * from the held hub on demand. Process-wide statistics are reported as differences from a snapshot
 * taken at the first battle.
 */
#include "app/battle_tally.h"

#include <fmt/format.h>

#include "config/cfg/cfg_item.h"
#include "config/loader/config.h"
#include "gameplay/hub/env.h"
#include "gameplay/skill/emitter.h"
#include "platform/graph/graph_machine.h"

namespace Quorvel::App {

BattleTally::~BattleTally() {
    // The delegates capture this, so they must leave the hub's events before the object goes.
    Unwatch();
}

void BattleTally::Watch() {
    Env* env = Env::ins();
    // With no current hub the held one stays as it is. The same hub returns early, since adding
    // the listeners again would count its events twice.
    if (!env || watched_.get() == env) {
        return;
    }
    // Must run before watched_ and the delegates are overwritten: it reads the old hub and removes
    // the very delegates that were added to it.
    Unwatch();
    watched_ = Platform::Ref<Env>(env);
    // Taken once and not per hub, so the differences in Summary span all battles: 5 buffs added at
    // the first hub and 12 at the end report as 7.
    if (!sawBattle_) {
        buffsAtStart_ = Buff::BuffStats::ins();
        specialsAtStart_ = Skill::Func::Bullet::Special::SpecialStats::ins();
        skillsAtStart_ = Skill::SkillStats::ins();
        graphEventsAtStart_ = Platform::Graph::GraphMachine::customEventsRaised();
    }
    sawBattle_ = true;
    onSpawn_ = [this](Platform::Ref<Enemy::Base>) { ++spawned_; };
    onDead_ = [this](Platform::Ref<Enemy::Base>) { ++dead_; };
    onHit_ = [this](int) { ++hits_; };
    onPickUp_ = [this](int id, glm::vec3) {
        ++picked_;
        // A gem is told by its item class in the tables. Without tables or without a record for
        // the id, the pick-up still counts in picked_ but not in gemsPicked_.
        std::shared_ptr<const cfg::cfg_item> items =
            GamePlay::Setting::Config::tables ? GamePlay::Setting::Config::cfg_item() : nullptr;
        std::shared_ptr<const cfg::item> record = items ? items->GetOrDefault(id) : nullptr;
        if (record && record->Cls() == cfg::ItemCls::expball) {
            ++gemsPicked_;
        }
    };
    env->gameEvent.EnemySpawn.AddListener(onSpawn_);
    env->gameEvent.EnemyDead.AddListener(onDead_);
    env->gameEvent.CauseDamage.AddListener(onHit_);
    env->gameEvent.PlayerGetItem.AddListener(onPickUp_);
}

void BattleTally::Unwatch() {
    if (Env* env = watched_.get()) {
        // Bank both while watched_ still gives the hub. Clearing watched_ below then stops shots()
        // and gemsDropped() from adding the same hub's live values a second time.
        earlierShots_ += WatchedShots();
        earlierGemsLying_ += env->gems;
        env->gameEvent.EnemySpawn.RemoveListener(onSpawn_);
        env->gameEvent.EnemyDead.RemoveListener(onDead_);
        env->gameEvent.CauseDamage.RemoveListener(onHit_);
        env->gameEvent.PlayerGetItem.RemoveListener(onPickUp_);
    }
    watched_ = nullptr;
}

int64_t BattleTally::alive() const {
    Env* env = watched_.get();
    return env ? static_cast<int64_t>(env->enemies.size()) : 0;
}

int64_t BattleTally::WatchedShots() const {
    Env* env = watched_.get();
    int64_t started = 0;
    if (env) {
        for (const auto& [id, emitter] : env->emitters) {
            if (const Skill::Emitter* live = emitter.get()) {
                started += static_cast<int64_t>(live->bulletsStarted());
            }
        }
    }
    return started;
}

int64_t BattleTally::shots() const {
    return earlierShots_ + WatchedShots();
}

int64_t BattleTally::gemsDropped() const {
    Env* env = watched_.get();
    // Example: 10 gems picked up, 3 left lying in an earlier hub and 2 lying in the current one
    // give 15.
    return gemsPicked_ + earlierGemsLying_ + (env ? env->gems : 0);
}

std::string BattleTally::Summary() const {
    if (!sawBattle_) {
        return {};
    }
    const Buff::BuffStats& now = Buff::BuffStats::ins();
    std::string summary = fmt::format(
        ", {} enemies spawned, {} alive, {} dead, {} shots fired, {} hits, {} kills, {} gems "
        "dropped, {} picked up, {} buffs added, {} stacked, {} reacted, {} ended",
        spawned_, alive(), dead_, shots(), hits_, dead_, gemsDropped(), picked_,
        now.added - buffsAtStart_.added, now.stacked - buffsAtStart_.stacked,
        now.reacted - buffsAtStart_.reacted, now.ended - buffsAtStart_.ended);
    summary +=
        fmt::format(", {} graph events",
                    Platform::Graph::GraphMachine::customEventsRaised() - graphEventsAtStart_);
    summary += SpecialsSummary();
    summary += SkillsSummary();
    return summary;
}

std::string BattleTally::SkillsSummary() const {
    const Skill::SkillStats& now = Skill::SkillStats::ins();
    return fmt::format(
        ", skills: {} active skills used, {} spear throws, {} spear pick-ups, {} pole links",
        now.activeCasts - skillsAtStart_.activeCasts, now.spearThrows - skillsAtStart_.spearThrows,
        now.spearPickUps - skillsAtStart_.spearPickUps, now.poleLinks - skillsAtStart_.poleLinks);
}

std::string BattleTally::SpecialsSummary() const {
    using Skill::Func::Bullet::Special::SpecialFamily;
    using Skill::Func::Bullet::Special::SpecialStats;
    const SpecialStats& now = SpecialStats::ins();
    std::string text = ", specials:";
    for (size_t i = 0; i < SpecialStats::kFamilies; ++i) {
        auto family = static_cast<SpecialFamily>(i);
        // The empty first separator leaves one space after the colon, so counts of 3 and 0 read
        // "specials: 3 x, 0 y".
        text += fmt::format("{} {} {}", i == 0 ? "" : ",",
                            now.Acted(family) - specialsAtStart_.Acted(family),
                            SpecialStats::Name(family));
    }
    return text;
}

}  // namespace Quorvel::App
