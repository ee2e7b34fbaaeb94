// One battle frame (one fixed step plus one frame) with N enemies chasing the hero on real
// bodies, next to a bare Box2D world stepping the same bodies and contacts with the same
// chase velocities. The summary gives the median ratio at 300 enemies (target: at most 1.5x
// the bare step) and how the battle frame grows from 100 to 300 to 1,000 enemies; each battle
// run also counts the heap allocations of the frames that follow it.

#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/event/event_target.h"
#include "common/object_pool/pool_extensions.h"
#include "config/loader/config.h"
#include "gameplay/enemy/generator.h"
#include "gameplay/enemy/sprite.h"
#include "gameplay/hub/env.h"
#include "gameplay/move/move_to_target.h"
#include "gameplay/stage/avatar_pos.h"
#include "gameplay/stage/wall.h"
#include "platform/assets/text_asset.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

// Every heap allocation of the process, counted so that the battle frame's can be reported.
std::atomic<uint64_t> allocations{0};

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, size_t) noexcept {
    std::free(block);
}

namespace {

constexpr float kStep = 0.02f;
// Frames after the timed ones over which the allocations per frame are counted.
constexpr int kCountedFrames = 100;
constexpr int kBulkLayer = 8;
constexpr int kAvatarLayer = 9;
constexpr int kMonsterId = 1001;
// The demo's Mossling: speed 150 / 100.
constexpr float kChaseSpeed = 1.5f;

// Enemy i of n on a square grid around the hero, 1.2 units apart.
glm::vec2 GridPoint(int i, int n) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float half = (side - 1) * 0.6f;
    return {(i % side) * 1.2f - half, (i / side) * 1.2f - half};
}

// Loads the demo's tables into the registry; the text assets live for the run.
void LoadDemoTables() {
    static std::vector<std::unique_ptr<Platform::TextAsset>> files;
    static GamePlay::Setting::Config config;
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

// A battle scene built in code: camera, wall, hub, generator, the hero at the origin and n
// chasing enemies, each with a body, a bulk collider, an avatar collider, its event hub,
// anchors, the chaser and the sprite enemy, started with Init.
class Battle {
  public:
    explicit Battle(int n) {
        world.MakeCurrent();
        Platform::PhysicsSystem2D& physics = world.GetSystem<Platform::PhysicsSystem2D>();
        physics.SetLayerCollision(kAvatarLayer, kBulkLayer, false);
        physics.SetLayerCollision(kAvatarLayer, kAvatarLayer, false);
        Platform::Entity* camera = world.CreateEntity("Main Camera");
        camera->setTag(Platform::Camera::kMainTag);
        // A view that holds the whole grid, so that no enemy is lost off screen.
        camera->AddComponent<Platform::Camera>(
            [](Platform::Camera& c) { c.orthographicSize = 25; });
        auto* wall = world.CreateEntity("Wall")->AddComponent<Quorvel::Func::Wall>(
            [](Quorvel::Func::Wall& w) {
                w.rect = Platform::Rect{0, 0, 200, 200};
            });
        Platform::Entity* hero = world.CreateEntity("Hero");
        env = world.CreateEntity("Env")->AddComponent<Quorvel::Env>([&](Quorvel::Env& e) {
            e.wall = Platform::Ref<Quorvel::Func::Wall>(wall);
            e.player = Platform::Ref<Platform::Entity>(hero);
        });
        auto* generator =
            world.CreateEntity("Generator")->AddComponent<Quorvel::Enemy::Generator>();
        env->enemiesGenerator = Platform::Ref<Quorvel::Enemy::Generator>(generator);
        for (int i = 0; i < n; ++i) {
            AddEnemy(GridPoint(i, n));
        }
        world.Tick(kStep);
    }

    void AddEnemy(glm::vec2 at) {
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
        live->Init(kMonsterId);
    }

    Platform::World world;
    Quorvel::Env* env = nullptr;
};

// The same bodies in a bare Box2D world: a dynamic body of mass 1 per enemy with a bulk circle
// and an avatar circle that collides with nothing, steered at the hero each step.
class BareWorld {
  public:
    explicit BareWorld(int n) : world(b2Vec2(0, 0)) {
        for (int i = 0; i < n; ++i) {
            glm::vec2 at = GridPoint(i, n);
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
            body->CreateFixture(&bulk);
            b2FixtureDef avatar = bulk;
            avatar.filter.maskBits = 0;
            body->CreateFixture(&avatar);
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I *= 1 / mass.mass;
            mass.mass = 1;
            body->SetMassData(&mass);
            bodies.push_back(body);
        }
    }

    void Step() {
        for (b2Body* body : bodies) {
            b2Vec2 offset = -body->GetPosition();
            float length = offset.Length();
            body->SetLinearVelocity(length > 1e-5f ? (kChaseSpeed / length) * offset
                                                   : b2Vec2(0, 0));
        }
        world.Step(kStep, 8, 3);
    }

    b2World world;
    std::vector<b2Body*> bodies;
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        battle.world.Tick(kStep);
    }
    state.counters["enemies"] = static_cast<double>(battle.env->enemies.size());
    uint64_t before = allocations.load();
    for (int i = 0; i < kCountedFrames; ++i) {
        battle.world.Tick(kStep);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / kCountedFrames;
}

void BM_BareBox2DStep(benchmark::State& state) {
    BareWorld bare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bare.Step();
    }
}

BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Arg(300)->Unit(benchmark::kMicrosecond);

// Keeps every repetition's time per benchmark (name with its argument) for the medians.
class MedianReporter : public Bench::RatioReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                all[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
                if (auto it = run.counters.find("allocs/frame"); it != run.counters.end()) {
                    allocsPerFrame[run.benchmark_name()] = it->second.value;
                }
            }
        }
    }
    // The median repetition of `name` ("BM_BattleFrame/300"), or 0 when it did not run.
    double Median(const std::string& name) const {
        auto it = all.find(name);
        if (it == all.end() || it->second.empty()) {
            return 0;
        }
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        size_t mid = times.size() / 2;
        return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    }
    std::map<std::string, std::vector<double>> all;
    std::map<std::string, double> allocsPerFrame;  // of the last repetition of each
};

}  // namespace

int main(int argc, char** argv) {
    LoadDemoTables();
    Bench::InitializeInterleaved(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double battle = reporter.Median("BM_BattleFrame/300");
    double bare = reporter.Median("BM_BareBox2DStep/300");
    if (battle > 0 && bare > 0) {
        double ratio = battle / bare;
        std::printf(
            "300 enemies, median: battle frame %.1f us, bare Box2D step %.1f us, ratio %.2f "
            "(target <= 1.50) %s\n",
            battle, bare, ratio, ratio <= 1.5 ? "met" : "MISSED");
    }
    double at100 = reporter.Median("BM_BattleFrame/100");
    double at1000 = reporter.Median("BM_BattleFrame/1000");
    if (at100 > 0 && battle > 0 && at1000 > 0) {
        std::printf(
            "growth, median: 100 enemies %.1f us, 300 %.1f us (x%.2f), 1000 %.1f us (x%.2f "
            "over 300)\n",
            at100, battle, battle / at100, at1000, at1000 / battle);
    }
    for (const auto& [name, allocs] : reporter.allocsPerFrame) {
        std::printf("%s: %.1f heap allocations per frame after the timed frames\n", name.c_str(),
                    allocs);
    }
    benchmark::Shutdown();
    return 0;
}
