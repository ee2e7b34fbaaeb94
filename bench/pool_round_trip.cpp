// A pooled object's round trip, PoolExtensions::CreateFromPool then PoolRecover, against
// instantiating the same template and destroying the copy at once. The template is a small
// object tree (a root with three children, each with a sprite renderer). Target: the round
// trip at most 0.2x instantiate + destroy.
#include <benchmark/benchmark.h>

#include "bench/ratio_reporter.h"
#include "common/object_pool/pool_extensions.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace {

Platform::World* world = nullptr;
Platform::Entity* prefab = nullptr;

void PoolRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        Platform::Entity* taken = Common::ObjectPool::PoolExtensions::CreateFromPool(prefab);
        Common::ObjectPool::PoolExtensions::PoolRecover(taken);
        benchmark::DoNotOptimize(taken);
    }
}

void InstantiateDestroy(benchmark::State& state) {
    for (auto _ : state) {
        Platform::Entity* copy = world->Instantiate(*prefab);
        benchmark::DoNotOptimize(copy);
        world->DestroyImmediate(copy);
    }
}

BENCHMARK(PoolRoundTrip);
BENCHMARK(InstantiateDestroy);

}  // namespace

int main(int argc, char** argv) {
    Bench::InitializeInterleaved(argc, argv);
    Platform::World scene;
    world = &scene;
    prefab = scene.CreateEntity("Bullet");
    for (const char* part : {"Body", "Glow", "Trail"}) {
        Platform::Entity* child = scene.CreateEntity(part, prefab);
        child->AddComponent<Platform::SpriteRenderer>();
    }
    prefab->SetActive(false);
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Bench::PrintRatio(reporter, "pool round trip", "PoolRoundTrip", "InstantiateDestroy", 1, 0.2);
    benchmark::Shutdown();
}
