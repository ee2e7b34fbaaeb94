// The cost of a buff: on 300 enemies in one frame, a new buff, a stack on it and its end
// (with the deferred destruction of its component at the end of the frame), next to the same
// number of plain map insertions, lookups and erasures. The summary gives the median ratio.

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/battle_bench.h"
#include "common/event/event_target.h"
#include "common/func/object_collector_asset.h"
#include "gameplay/buff/buff.h"
#include "gameplay/buff/buff_data.h"
#include "gameplay/buff/buff_perform.h"
#include "gameplay/buff/buff_reaction.h"
#include "gameplay/buff/buff_target.h"
#include "gameplay/enemy/processors/event_processor.h"
#include "gameplay/enemy/sprite.h"
#include "gameplay/move/move_to_target.h"
#include "gameplay/stage/avatar_pos.h"
#include "platform/core/world.h"

namespace {

using BattleBench::kMonsterId;
using BattleBench::kStep;
constexpr int kEnemies = 300;
constexpr int kBurn = 20001;

// The shared battle scene with 300 idle enemies, each with an event hub, anchors and a buff
// holder, and the three buff settings assets in the settings lookup.
class Battle {
  public:
    Battle() {
        for (int i = 0; i < kEnemies; ++i) {
            AddEnemy(glm::vec2(static_cast<float>(i % 20), static_cast<float>(i / 20)));
        }
        world.Tick(kStep);
    }

    // The settings lookup of the scene, filled before the scene is built.
    Common::Func::ObjectCollectorAsset* Settings() {
        settings.objs = {{"buffReaction", Platform::Ref<Platform::Object>(&reaction)},
                         {"buffPerform", Platform::Ref<Platform::Object>(&perform)},
                         {"enemyEvent", Platform::Ref<Platform::Object>(&processor)}};
        settings.OnAfterLoad();
        return &settings;
    }

    void AddEnemy(glm::vec2 at) {
        Platform::Entity* enemy = world.CreateEntity("Enemy");
        enemy->transform().setPosition(glm::vec3(at, 0));
        auto* hub = enemy->AddComponent<Common::Event::EventTarget>();
        auto* anchors = enemy->AddComponent<GamePlay::Func::AvatarPos>();
        enemy->AddComponent<GamePlay::Func::MoveToTarget>();
        targets.push_back(
            enemy->AddComponent<Quorvel::Buff::BuffTarget>([&](Quorvel::Buff::BuffTarget& t) {
                t.eventTarget = Platform::Ref<Common::Event::EventTarget>(hub);
                t.avatarPos = Platform::Ref<GamePlay::Func::AvatarPos>(anchors);
            }));
        enemy->AddComponent<Quorvel::Enemy::Sprite>()->Init(kMonsterId);
    }

    Common::Func::ObjectCollectorAsset settings;
    Quorvel::Buff::BuffReaction reaction;
    Quorvel::Buff::BuffPerform perform;
    Quorvel::Enemy::EnemyEventProcessor processor;
    BattleBench::BattleScene scene{Settings()};
    Platform::World& world = scene.world;
    std::vector<Quorvel::Buff::BuffTarget*> targets;
};

std::shared_ptr<Quorvel::Buff::Tool::AddBuffArg> Request() {
    // A given duration and cap: no attribute is asked from the script layer.
    return Common::Func::ClassPool::Create<Quorvel::Buff::Tool::AddBuffArg>(
        [](Quorvel::Buff::Tool::AddBuffArg& arg) {
            arg.id = kBurn;
            arg.duration = 5;
            arg.overlay = 3;
        });
}

void BM_BuffsAddStackEnd(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        for (Quorvel::Buff::BuffTarget* target : battle.targets) {
            target->AddBuff(Request());
            target->AddBuff(Request());
            target->EndAllBuffs();
        }
        // The ended buffs' components go at the end of the frame.
        battle.world.Tick(0);
    }
}

// The same work on plain maps: one insertion, one lookup that raises a count, one erasure.
void BM_PlainMapInsertErase(benchmark::State& state) {
    struct Held {
        int overlay = 0;
    };
    std::vector<std::unordered_map<std::string, std::unique_ptr<Held>>> maps(kEnemies);
    const std::string name = "Burn";
    for (auto _ : state) {
        for (auto& map : maps) {
            map.emplace(name, std::make_unique<Held>());
            ++map.find(name)->second->overlay;
            map.erase(name);
        }
        benchmark::DoNotOptimize(maps.data());
    }
}

// A frame of the same battle without buffs, to separate the frame's own cost.
void BM_IdleFrame(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        battle.world.Tick(0);
    }
}

BENCHMARK(BM_BuffsAddStackEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMapInsertErase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Quorvel::Data::BuffData::Data burn;
    burn.buffName = "Burn";
    Quorvel::Data::BuffData::cfgs.Set(kBurn, burn);
    return BattleBench::RunBattleBenchmarks(argc, argv, [](const Bench::RatioReporter& reporter) {
        double buffs = BattleBench::Median(reporter, "BM_BuffsAddStackEnd");
        double plain = BattleBench::Median(reporter, "BM_PlainMapInsertErase");
        double idle = BattleBench::Median(reporter, "BM_IdleFrame");
        if (buffs > 0 && plain > 0) {
            std::printf(
                "%d enemies, median: add + stack + end %.1f us (idle frame %.1f us), plain map "
                "%.1f us, ratio %.1f; per buff %.0f ns against %.0f ns\n",
                kEnemies, buffs, idle, plain, buffs / plain, (buffs - idle) * 1000 / kEnemies,
                plain * 1000 / kEnemies);
        }
    });
}
