#pragma once

// What the battle benchmarks share: the demo's tables, the battle scene, the enemy grid around
// the hero, one chasing enemy as the battle makes it and as a bare Box2D body, the summary of
// medians and the programs' main.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/event/event_target.h"
#include "common/func/object_collector_asset.h"
#include "common/global_objects/global_objects.h"
#include "config/loader/config.h"
#include "gameplay/enemy/generator.h"
#include "gameplay/enemy/sprite.h"
#include "gameplay/hub/env.h"
#include "gameplay/move/move_to_target.h"
#include "gameplay/stage/avatar_pos.h"
#include "gameplay/stage/wall.h"
#include "platform/assets/text_asset.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"

namespace BattleBench {

inline constexpr float kStep = 0.02f;
inline constexpr int kBulkLayer = 8;
inline constexpr int kAvatarLayer = 9;
inline constexpr int kMonsterId = 1001;
// The demo's Mossling: speed 150 / 100.
inline constexpr float kChaseSpeed = 1.5f;

// Point i of n on a square grid around the hero, `gap` units apart.
inline glm::vec2 GridPoint(int i, int n, float gap = 1.2f) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float half = static_cast<float>(side - 1) * gap / 2;
    return {static_cast<float>(i % side) * gap - half, static_cast<float>(i / side) * gap - half};
}

// Loads the demo's tables into the registry; the text assets live for the run and are never
// destroyed, since the objects' registry may go first at exit.
inline void LoadDemoTables() {
    static auto& files = *new std::vector<std::unique_ptr<Platform::TextAsset>>();
    static auto& config = *new GamePlay::Setting::Config();
    std::filesystem::path folder =
        std::filesystem::path(QUORVEL_SOURCE_DIR) / "content/demo/tables";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !name.starts_with("cfg_")) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back(std::make_unique<Platform::TextAsset>(name, text.str()));
        config.jsonAssets.emplace_back(files.back().get());
    }
    config.Init();
}

// The battle scene built in code, current: the settings lookup (when given; it must outlive
// the scene), the main camera with a view that holds the whole grid (so that no enemy is lost
// off screen), a wall of 200 x 200, the hero at the origin, the hub and the generator.
class BattleScene {
  public:
    explicit BattleScene(Common::Func::ObjectCollectorAsset* settings = nullptr) {
        world.MakeCurrent();
        if (settings) {
            world.CreateEntity("Global")->AddComponent<GamePlay::Func::GlobalObjects>(
                [&](GamePlay::Func::GlobalObjects& g) {
                    g.cols.AddItem("settings",
                                   Platform::Ref<Common::Func::ObjectCollectorAsset>(settings));
                    g.cols.OnAfterLoad();
                });
        }
        Platform::Entity* camera = world.CreateEntity("Main Camera");
        camera->setTag(Platform::Camera::kMainTag);
        camera->AddComponent<Platform::Camera>(
            [](Platform::Camera& c) { c.orthographicSize = 25; });
        auto* wall = world.CreateEntity("Wall")->AddComponent<Quorvel::Func::Wall>(
            [](Quorvel::Func::Wall& w) {
                w.rect = Platform::Rect{0, 0, 200, 200};
            });
        hero = world.CreateEntity("Hero");
        env = world.CreateEntity("Env")->AddComponent<Quorvel::Env>([&](Quorvel::Env& e) {
            e.wall = Platform::Ref<Quorvel::Func::Wall>(wall);
            e.player = Platform::Ref<Platform::Entity>(hero);
        });
        auto* generator =
            world.CreateEntity("Generator")->AddComponent<Quorvel::Enemy::Generator>();
        env->enemiesGenerator = Platform::Ref<Quorvel::Enemy::Generator>(generator);
    }

    Platform::World world;
    Platform::Entity* hero = nullptr;
    Quorvel::Env* env = nullptr;
};

// One enemy at `at`: a body, a bulk collider, an avatar child with its collider, its event
// hub, anchors, the chaser and the sprite enemy, not yet started. Returns the enemy and its
// avatar's collider.
struct MadeEnemy {
    Quorvel::Enemy::Sprite* live = nullptr;
    Platform::CircleCollider2D* avatar = nullptr;
};
inline MadeEnemy MakeEnemy(Platform::World& world, glm::vec2 at) {
    Platform::Entity* enemy = world.CreateEntity("Enemy");
    enemy->setLayer(kBulkLayer);
    enemy->transform().setPosition(glm::vec3(at, 0));
    Platform::Entity* avatar = world.CreateEntity("Avatar", enemy);
    avatar->setLayer(kAvatarLayer);
    auto* avatarCollider = avatar->AddComponent<Platform::CircleCollider2D>();
    enemy->AddComponent<Platform::Rigidbody2D>();
    enemy->AddComponent<Platform::CircleCollider2D>();
    enemy->AddComponent<Common::Event::EventTarget>();
    enemy->AddComponent<GamePlay::Func::AvatarPos>();
    enemy->AddComponent<GamePlay::Func::MoveToTarget>();
    auto* live = enemy->AddComponent<Quorvel::Enemy::Sprite>([&](Quorvel::Enemy::Sprite& s) {
        s.colliderAvatar = Platform::Ref<Platform::Collider2D>(avatarCollider);
    });
    return {live, avatarCollider};
}

// A bare Box2D enemy at `at`: a dynamic body of mass 1 with a bulk circle and an avatar circle,
// with the given collision filters.
inline b2Body* AddBareEnemy(b2World& world, glm::vec2 at, b2Filter bulkFilter,
                            b2Filter avatarFilter) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2FixtureDef bulk;
    bulk.shape = &circle;
    bulk.density = 1;
    bulk.friction = 0.4f;
    bulk.filter = bulkFilter;
    body->CreateFixture(&bulk);
    b2FixtureDef avatar = bulk;
    avatar.filter = avatarFilter;
    body->CreateFixture(&avatar);
    b2MassData mass;
    body->GetMassData(&mass);
    mass.I *= 1 / mass.mass;
    mass.mass = 1;
    body->SetMassData(&mass);
    return body;
}

// Steers every body at the hero (the origin) with the chase speed, as the chaser does.
inline void SteerAtHero(const std::vector<b2Body*>& bodies) {
    for (b2Body* body : bodies) {
        b2Vec2 offset = -body->GetPosition();
        float length = offset.Length();
        body->SetLinearVelocity(length > 1e-5f ? (kChaseSpeed / length) * offset : b2Vec2(0, 0));
    }
}

// The enemies of the hub neither dead nor dying.
inline double LivingEnemies(const Quorvel::Env& env) {
    int living = 0;
    for (const Platform::Ref<Quorvel::Enemy::Base>& enemy : env.enemies) {
        auto* live = dynamic_cast<Quorvel::Enemy::Live*>(enemy.get());
        living += live && !live->isDying() ? 1 : 0;
    }
    return living;
}

// The median repetition of `name` ("BM_BattleFrame/300"), or 0 when it did not run.
inline double Median(const Bench::RatioReporter& reporter, const std::string& name) {
    auto it = reporter.times.find(name);
    return it == reporter.times.end() ? 0 : it->second;
}

// Prints the median ratio of BM_BattleFrame/300 over BM_BareBox2DStep/300 (target 1.5), in
// real and in CPU time, under `what`, and how BM_BattleFrame grows from 100 to 300 to 1,000
// enemies.
inline void PrintFrameSummary(const Bench::RatioReporter& reporter, const char* what) {
    double battle = Median(reporter, "BM_BattleFrame/300");
    double bare = Median(reporter, "BM_BareBox2DStep/300");
    if (battle > 0 && bare > 0) {
        double ratio = battle / bare;
        std::printf(
            "%s, median: battle frame %.1f us, bare Box2D step %.1f us, ratio %.2f (target <= "
            "1.50) %s; CPU time ratio %.2f\n",
            what, battle, bare, ratio, ratio <= 1.5 ? "met" : "MISSED",
            Bench::MedianRatio(reporter.cpuTimes, "BM_BattleFrame/300", "BM_BareBox2DStep/300"));
    }
    double at100 = Median(reporter, "BM_BattleFrame/100");
    double at1000 = Median(reporter, "BM_BattleFrame/1000");
    if (at100 > 0 && battle > 0 && at1000 > 0) {
        std::printf(
            "growth, median: 100 enemies %.1f us, 300 %.1f us (x%.2f), 1000 %.1f us (x%.2f "
            "over 300)\n",
            at100, battle, battle / at100, at1000, at1000 / battle);
    }
}

// The main of a battle benchmark: loads the demo's tables, runs the benchmarks of the program
// with repetitions interleaved, then `summary` with their medians.
inline int RunBattleBenchmarks(int argc, char** argv,
                               const std::function<void(const Bench::RatioReporter&)>& summary) {
    LoadDemoTables();
    Bench::InitializeInterleaved(argc, argv);
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

// Bare Box2D bodies steered at the hero each step: what a battle frame is measured against.
// A program's bare world adds its bodies (AddBareEnemy) and whatever else it steps.
struct BareBattle {
    BareBattle() : world(b2Vec2(0, 0)) {}

    void Step() {
        SteerAtHero(bodies);
        world.Step(kStep, 8, 3);
    }

    b2World world;
    std::vector<b2Body*> bodies;
};

// The main of a battle benchmark that compares a frame of `Battle` with a step of `Bare`:
// registers BM_BattleFrame (a `Battle` of N enemies, made as `Battle(n)`, whose `Scene()` is
// ticked one fixed step per iteration; N = 100, 300, 1,000), which reports its enemies and
// the living ones and then runs `after` when given, and BM_BareBox2DStep (`Bare(300)`
// stepped); then runs them as RunBattleBenchmarks does and prints the frame summary under
// `what`.
template <class Battle, class Bare>
int RunFrameComparison(int argc, char** argv, const char* what,
                       std::function<void(Battle&, benchmark::State&)> after = nullptr) {
    benchmark::RegisterBenchmark("BM_BattleFrame",
                                 [after](benchmark::State& state) {
                                     Battle battle(static_cast<int>(state.range(0)));
                                     BattleScene& scene = battle.Scene();
                                     for (auto _ : state) {
                                         scene.world.Tick(kStep);
                                     }
                                     state.counters["enemies"] =
                                         static_cast<double>(scene.env->enemies.size());
                                     state.counters["living"] = LivingEnemies(*scene.env);
                                     if (after) {
                                         after(battle, state);
                                     }
                                 })
        ->Arg(100)
        ->Arg(300)
        ->Arg(1000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BareBox2DStep",
                                 [](benchmark::State& state) {
                                     Bare bare(static_cast<int>(state.range(0)));
                                     for (auto _ : state) {
                                         bare.Step();
                                     }
                                 })
        ->Arg(300)
        ->Unit(benchmark::kMicrosecond);
    return RunBattleBenchmarks(argc, argv, [what](const Bench::RatioReporter& reporter) {
        PrintFrameSummary(reporter, what);
    });
}

}  // namespace BattleBench
