// A game of its own on the installed core: registers the layers, finds one of the game's
// reflected types, ticks a world and says where the installed runner is.
#include <cstdio>

#include "app/game_start.h"
#include "platform/core/world.h"
#include "platform/reflect/process_registry.h"

int main() {
    Quorvel::App::RegisterLayers();
    const Platform::Reflect::Registry& registry = Platform::Reflect::ProcessRegistry();
    if (!registry.Find("Common::Func::Chance")) {
        std::fprintf(stderr, "consumer: Common::Func::Chance is not registered\n");
        return 1;
    }
    Platform::World world;
    world.Tick(1.0f / 60);
    std::printf("consumer: %zu types, frame %lld, runner %s\n", registry.types().size(),
                static_cast<long long>(world.time().frameCount()), QUORVEL_RUNNER);
    return world.time().frameCount() == 1 ? 0 : 1;
}
