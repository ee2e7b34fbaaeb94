// The full battle frame (fixed step plus frame) with N enemies chasing the hero and 1,000
// bullets among them: every bullet a sensor with its trigger relay, mover, Skill::Bullet and
// damage component, fired by an armed emitter, with the target search running. Next to it a
// bare Box2D world steps the same bodies (the enemies' and a static sensor per bullet) with
// the same chase velocities. The summary gives the median ratio at 300 enemies (target: at
// most 1.5x the bare step) and how the frame grows from 100 to 300 to 1,000 enemies.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/event/event_target.h"
#include "common/object_pool/pool_extensions.h"
#include "common/physics2d/trigger_relays.h"
#include "config/loader/config.h"
#include "gameplay/enemy/collector.h"
#include "gameplay/enemy/generator.h"
#include "gameplay/enemy/searching.h"
#include "gameplay/enemy/sprite.h"
#include "gameplay/hub/env.h"
#include "gameplay/move/move_to_target.h"
#include "gameplay/move/move_with_direction.h"
#include "gameplay/skill/bullet.h"
#include "gameplay/skill/emitter.h"
#include "gameplay/skill/func/bullet/damage.h"
#include "gameplay/stage/avatar_pos.h"
#include "gameplay/stage/wall.h"
#include "platform/assets/text_asset.h"
#include "platform/camera/camera.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kBulkLayer = 8;
constexpr int kAvatarLayer = 9;
constexpr int kBulletLayer = 11;
constexpr int kMonsterId = 1001;
constexpr int kEjectorId = 10101;
constexpr int kBullets = 1000;
// The bare world's collision categories for the same layer pairs.
constexpr uint16_t kBulkBits = 1;
constexpr uint16_t kAvatarBits = 2;
constexpr uint16_t kBulletBits = 4;
// The demo's Mossling: speed 150 / 100.
constexpr float kChaseSpeed = 1.5f;

// Point i of n on a square grid around the hero, `gap` units apart.
glm::vec2 GridPoint(int i, int n, float gap = 1.2f) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float half = (side - 1) * gap / 2;
    return {(i % side) * gap - half, (i / side) * gap - half};
}

// Bullet i: spread over the same area as 300 enemies.
glm::vec2 BulletPoint(int i) {
    return GridPoint(i, kBullets, 0.65f);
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
        physics.SetLayerCollision(kBulletLayer, kBulkLayer, false);
        physics.SetLayerCollision(kBulletLayer, kBulletLayer, false);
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
        auto* search = world.CreateEntity("Search")->AddComponent<Quorvel::Enemy::Searching>();
        env->searching = Platform::Ref<Quorvel::Enemy::Searching>(search);
        gun = hero->AddComponent<Quorvel::Skill::Emitter>();
        gun->Init(kEjectorId);
        for (int i = 0; i < n; ++i) {
            AddEnemy(GridPoint(i, n));
        }
        for (int i = 0; i < kBullets; ++i) {
            AddBullet(BulletPoint(i));
        }
        world.Tick(kStep);
    }

    // A bullet as the demo's template makes it, standing (speed 0) so that its contacts last.
    void AddBullet(glm::vec2 at) {
        Platform::Entity* bullet = world.CreateEntity("Bullet");
        bullet->setLayer(kBulletLayer);
        bullet->transform().setPosition(glm::vec3(at, 0));
        bullet->AddComponent<Platform::CircleCollider2D>([](Platform::CircleCollider2D& c) {
            c.setIsTrigger(true);
            c.setRadius(0.3f);
        });
        auto* relay = bullet->AddComponent<Common::Physics2D::TriggerEnter>();
        bullet->AddComponent<GamePlay::Func::MoveWithDirection>(
            [](GamePlay::Func::MoveWithDirection& m) { m.dir = glm::vec3(1, 0, 0); });
        auto* shot = bullet->AddComponent<Quorvel::Skill::Bullet>([&](Quorvel::Skill::Bullet& b) {
            b._id = kEjectorId;
            b.bulletTriggers.tris.emplace_back(relay);
        });
        bullet->AddComponent<Quorvel::Skill::Func::Bullet::Damage>();
        shot->Init(gun);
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
        avatar->AddComponent<Quorvel::Enemy::Collector>([&](Quorvel::Enemy::Collector& c) {
            c.enemy = Platform::Ref<Quorvel::Enemy::Live>(live);
        });
        live->Init(kMonsterId);
    }

    Platform::World world;
    Quorvel::Env* env = nullptr;
    Quorvel::Skill::Emitter* gun = nullptr;
};

// The same bodies in a bare Box2D world: a dynamic body of mass 1 per enemy with a bulk circle
// and an avatar circle, steered at the hero each step, and a static sensor circle per bullet.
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
            bulk.filter.categoryBits = kBulkBits;
            bulk.filter.maskBits = kBulkBits;
            body->CreateFixture(&bulk);
            b2FixtureDef avatar = bulk;
            avatar.filter.categoryBits = kAvatarBits;
            avatar.filter.maskBits = kBulletBits;
            body->CreateFixture(&avatar);
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I *= 1 / mass.mass;
            mass.mass = 1;
            body->SetMassData(&mass);
            bodies.push_back(body);
        }
        for (int i = 0; i < kBullets; ++i) {
            glm::vec2 at = BulletPoint(i);
            b2BodyDef def;
            def.position.Set(at.x, at.y);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef sensor;
            sensor.shape = &circle;
            sensor.isSensor = true;
            sensor.filter.categoryBits = kBulletBits;
            sensor.filter.maskBits = kAvatarBits;
            body->CreateFixture(&sensor);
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
            "300 enemies and 1000 bullets, median: battle frame %.1f us, bare Box2D step %.1f "
            "us, ratio %.2f (target <= 1.50) %s\n",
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
    benchmark::Shutdown();
    return 0;
}
