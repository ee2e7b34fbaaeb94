// One battle frame (one fixed step plus one frame) with N enemies chasing the hero on real
// bodies, next to a bare Box2D world stepping the same bodies and contacts with the same
// chase velocities. The summary gives the median ratio at 300 enemies (target: at most 1.5x
// the bare step) and how the battle frame grows from 100 to 300 to 1,000 enemies. Each battle
// run also counts the heap allocations of the frames that follow it.

#include <box2d/box2d.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/battle_bench.h"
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

using namespace BattleBench;

// Frames after the timed ones over which the allocations per frame are counted.
constexpr int kCountedFrames = 100;

// The shared battle scene with n chasing enemies (MakeEnemy), started with Init.
class Battle : public BattleScene {
  public:
    explicit Battle(int n) {
        Platform::PhysicsSystem2D& physics = world.GetSystem<Platform::PhysicsSystem2D>();
        physics.SetLayerCollision(kAvatarLayer, kBulkLayer, false);
        physics.SetLayerCollision(kAvatarLayer, kAvatarLayer, false);
        for (int i = 0; i < n; ++i) {
            MakeEnemy(world, GridPoint(i, n)).live->Init(kMonsterId);
        }
        world.Tick(kStep);
    }

    BattleScene& Scene() { return *this; }
};

// The same bodies in a bare Box2D world (AddBareEnemy), the avatar circle colliding with
// nothing.
class BareWorld : public BareBattle {
  public:
    explicit BareWorld(int n) {
        b2Filter none;
        none.maskBits = 0;
        for (int i = 0; i < n; ++i) {
            bodies.push_back(AddBareEnemy(world, GridPoint(i, n), b2Filter(), none));
        }
    }
};

// The heap allocations per frame over the frames that follow the timed ones.
void CountAllocations(Battle& battle, benchmark::State& state) {
    uint64_t before = allocations.load();
    for (int i = 0; i < kCountedFrames; ++i) {
        battle.world.Tick(kStep);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / kCountedFrames;
}

}  // namespace

int main(int argc, char** argv) {
    return RunFrameComparison<Battle, BareWorld>(argc, argv, "300 enemies", &CountAllocations);
}
