// One frame (one fixed step) of the battle's movers: 300 enemies chasing the hero on dynamic
// bodies (MoveToTarget), 1,000 bullets flying straight (MoveWithDirection) and, for a third of
// them, homing on kinematic bodies (AccMove). Next to it, in the same run, the same world
// moved by a bare loop over the same bodies and transforms doing the same arithmetic, so the
// ratio is what the components cost on top of the moves themselves. Also prints the heap
// allocations that frames with the movers make beyond those of bare frames (target: none).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "common/utils/geometry.h"
#include "gameplay/move/acc_move.h"
#include "gameplay/move/move_to_target.h"
#include "gameplay/move/move_with_direction.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "ratio_reporter.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Platform::Entity;
using Platform::Rigidbody2D;

constexpr int kEnemies = 300;
constexpr int kBullets = 1000;
constexpr float kStep = 0.02f;

// The battle's shapes: enemies on a ring around the hero, bullets fanning out from it.
struct Arena {
    explicit Arena(bool withMovers) {
        world.GetSystem<Platform::PhysicsSystem2D>();
        hero = world.CreateEntity("hero");
        for (int i = 0; i < kEnemies; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kEnemies;
            Entity* e = world.CreateEntity("enemy");
            e->transform().setPosition({12 * std::cos(a), 12 * std::sin(a), 0});
            e->setLayer(1);
            Rigidbody2D* body = e->AddComponent<Rigidbody2D>();
            e->AddComponent<Platform::CircleCollider2D>(
                [](Platform::CircleCollider2D& c) { c.setRadius(0.3f); });
            enemyBodies.push_back(body);
            if (withMovers) {
                e->AddComponent<GamePlay::Func::MoveToTarget>([&](GamePlay::Func::MoveToTarget& m) {
                    m.moveSpeed = 2;
                    m.target = hero;
                });
            }
        }
        for (int i = 0; i < kBullets; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kBullets;
            Entity* b = world.CreateEntity("bullet");
            b->setLayer(2);
            const glm::vec3 dir(std::cos(a), std::sin(a), 0);
            if (i % 3 == 0) {
                b->transform().setPosition(dir * 30.0f);
                Rigidbody2D* body = b->AddComponent<Rigidbody2D>(
                    [](Rigidbody2D& r) { r.setBodyType(Platform::RigidbodyType2D::Kinematic); });
                homingBodies.push_back(body);
                if (withMovers) {
                    b->AddComponent<GamePlay::Func::AccMove>([&](GamePlay::Func::AccMove& m) {
                        m.target = hero;
                        m.acceleration = 5;
                        m.drag = 0.5f;
                    });
                }
            } else {
                bullets.push_back(b);
                bulletDirs.push_back(dir);
                if (withMovers) {
                    b->AddComponent<GamePlay::Func::MoveWithDirection>(
                        [&](GamePlay::Func::MoveWithDirection& m) {
                            m.dir = dir;
                            m.speed = 0;  // the bullets stay in the arena over every iteration
                        });
                }
            }
        }
        // Enemies and bullets do not collide with their own kind.
        auto& physics = world.GetSystem<Platform::PhysicsSystem2D>();
        physics.SetLayerCollision(2, 2, false);
        homingVelocity.assign(homingBodies.size(), glm::vec2(0));
        world.Tick(kStep);
    }

    // What the movers do, written as a plain loop over the same objects.
    void BareMoves() {
        const glm::vec3 to = hero->transform().position();
        for (Rigidbody2D* body : enemyBodies) {
            const glm::vec2 d(to - body->transform().position());
            body->setVelocity(Common::Utils::Normalized(d) * 2.0f);
        }
        for (size_t i = 0; i < homingBodies.size(); ++i) {
            Rigidbody2D* body = homingBodies[i];
            const glm::vec2 d(to - body->transform().position());
            glm::vec2& v = homingVelocity[i];
            v += Common::Utils::Normalized(d) * 5.0f * kStep;
            const float speed = std::max(0.0f, glm::length(v) * std::exp(-0.5f * kStep));
            v = Common::Utils::Normalized(v) * speed;
            body->MovePosition(body->position() + v * kStep);
        }
        for (size_t i = 0; i < bullets.size(); ++i) {
            bullets[i]->transform().Translate(glm::normalize(bulletDirs[i]) * 0.0f * kStep);
        }
    }

    Platform::World world;
    Entity* hero = nullptr;
    std::vector<Rigidbody2D*> enemyBodies;
    std::vector<Rigidbody2D*> homingBodies;
    std::vector<glm::vec2> homingVelocity;  // sized when the arena is built
    std::vector<Entity*> bullets;
    std::vector<glm::vec3> bulletDirs;
};

void BM_MoversFrame(benchmark::State& state) {
    Arena arena(true);
    for (auto _ : state) {
        arena.world.Tick(kStep);
    }
}

void BM_BareFrame(benchmark::State& state) {
    Arena arena(false);
    for (auto _ : state) {
        arena.BareMoves();
        arena.world.Tick(kStep);
    }
}

// Heap allocations over the first `frames` frames of a fresh arena whose enemies pass through
// each other (the contacts of a crowd allocate in the physics, with or without movers): both
// arenas move alike, so the difference is what the movers allocate.
long AllocationsOver(bool withMovers, int frames) {
    Arena arena(withMovers);
    arena.world.GetSystem<Platform::PhysicsSystem2D>().SetLayerCollision(1, 1, false);
    arena.world.Tick(kStep);
    const long before = gAllocations.load();
    for (int i = 0; i < frames; ++i) {
        if (!withMovers) {
            arena.BareMoves();
        }
        arena.world.Tick(kStep);
    }
    return gAllocations.load() - before;
}

BENCHMARK(BM_MoversFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BareFrame)->Unit(benchmark::kNanosecond);

}  // namespace

// Prints as usual and keeps every repetition's time, for the median of each benchmark.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            }
        }
    }
    double Median(const std::string& name) {
        std::vector<double>& all = times[name];
        if (all.empty()) {
            return 0;
        }
        std::sort(all.begin(), all.end());
        const size_t n = all.size();
        return n % 2 ? all[n / 2] : (all[n / 2 - 1] + all[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> times;
};

int main(int argc, char** argv) {
    Bench::InitializeInterleaved(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double movers = reporter.Median("BM_MoversFrame");
    const double bare = reporter.Median("BM_BareFrame");
    if (bare > 0) {
        std::printf(
            "Movers frame (300 enemies, 1,000 bullets), medians: movers %.0f us, bare loop %.0f "
            "us, ratio %.2f (target <= 1.50) %s\n",
            movers / 1000, bare / 1000, movers / bare, movers / bare <= 1.5 ? "met" : "MISSED");
    }
    constexpr int kFrames = 100;
    const long moverAllocations = AllocationsOver(true, kFrames);
    const long bareAllocations = AllocationsOver(false, kFrames);
    std::printf(
        "Heap allocations in %d frames: movers %ld, bare %ld (the movers add %ld; target 0)\n",
        kFrames, moverAllocations, bareAllocations, moverAllocations - bareAllocations);
    benchmark::Shutdown();
    return 0;
}
