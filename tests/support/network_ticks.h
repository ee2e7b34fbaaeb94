#pragma once

#include "platform/core/world.h"
#include "platform/net/http_client.h"

namespace TestSupport {

// Ticks `world` until `done()` holds, waiting briefly for network activity between frames,
// for at most `maxFrames` frames. Returns whether `done()` held.
template <class Done>
bool TickUntil(Platform::World& world, Done&& done, int maxFrames = 5000) {
    auto& client = world.GetSystem<Platform::HttpClient>();
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        client.WaitForActivity(2);
        world.Tick(0.016f);
    }
    return done();
}

}  // namespace TestSupport
