#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/frame_system.h"
#include "platform/sdk/sdk_set.h"
#include "platform/sdk/stand_in_ads.h"
#include "platform/sdk/stand_in_login.h"
#include "platform/sdk/stand_in_plugins.h"
#include "platform/sdk/stand_in_storage.h"

namespace Platform::External {

// One stand-in of each SDK, reachable by their own types for tests and the runner.
struct StandIns {
    std::shared_ptr<StandInAds> ads = std::make_shared<StandInAds>();
    std::shared_ptr<StandInLogin> login = std::make_shared<StandInLogin>();
    std::shared_ptr<StandInStorage> storage = std::make_shared<StandInStorage>();
    std::shared_ptr<StandInPlugins> plugins = std::make_shared<StandInPlugins>();
    RuntimeOs os = RuntimeOs::Desktop;

    // The stand-ins as the bindings a build runs with (shared, not copied).
    SdkSet set() const { return SdkSet{ads, login, storage, plugins, os}; }
};

// A world system that gives stand-ins their frames: each step runs once per tick, after the
// components' updates. `world.GetSystem<StandInFrames>().Add(...)`.
class StandInFrames : public FrameSystem {
  public:
    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Update() override {
        for (const std::function<void()>& step : steps_) {
            step();
        }
    }

  private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace Platform::External
