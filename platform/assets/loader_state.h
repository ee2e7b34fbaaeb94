#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset_cache.h"
#include "platform/assets/content_update.h"
#include "platform/assets/loader_env.h"
#include "platform/assets/remote_base.h"
#include "platform/assets/scene_loads.h"
#include "platform/core/entity.h"

namespace Platform {

// One reference a handle (or an instance) holds on a cache entry. Shared by the handle's
// releaser and the entry's waiter, so the reference is given back exactly once.
struct HeldAsset {
    EntryToken token;
    bool held = false;
    Ref<Entity> instance;  // for instantiations, once made
    std::weak_ptr<AssetRequest> request;
};

// Everything an AssetLoader keeps; shared so that handles and callbacks outliving the loader
// can tell it is gone. Internal to the loader.
struct LoaderState {
    explicit LoaderState(World& world) : env(world), cache(env), scenes(env, cache) {}

    // Gives the reference back once.
    void Drop(HeldAsset& held) {
        if (held.held) {
            held.held = false;
            cache.Release(held.token);
        }
    }
    // Fails `request` in a later frame.
    void FailLater(std::shared_ptr<AssetRequest> request, std::string message) {
        lateFailures.push_back({std::move(request), std::move(message), env.frame()});
    }

    // A new request, noted so that the loader's end can abandon it if still pending. Ended
    // and dropped requests are forgotten now and then.
    std::shared_ptr<AssetRequest> NewRequest() {
        if (requests.size() >= pruneRequestsAt) {
            std::erase_if(requests, [](const std::weak_ptr<AssetRequest>& weak) {
                std::shared_ptr<AssetRequest> held = weak.lock();
                return !held || held->ended();
            });
            pruneRequestsAt = std::max<size_t>(kFirstPrune, 2 * requests.size());
        }
        auto request = std::make_shared<AssetRequest>();
        requests.push_back(request);
        return request;
    }

    struct Initializing {
        ContentFolder folder;
        std::shared_ptr<AssetRequest> request;
        int64_t frame;
    };
    struct LateFailure {
        std::shared_ptr<AssetRequest> request;
        std::string message;
        int64_t frame;
    };

    LoaderEnv env;
    AssetCache cache;
    SceneLoads scenes;
    std::optional<Initializing> initializing;
    std::vector<std::function<void()>> afterInit;  // calls that wait for the catalogue
    std::vector<LateFailure> lateFailures;
    std::vector<std::shared_ptr<HeldAsset>> instances;
    std::vector<std::shared_ptr<ContentUpdate>> updates;
    std::optional<RemoteBase> remote;
    std::string remoteText;
    ContentUpdateLimits updateLimits;
    std::vector<std::weak_ptr<AssetRequest>> requests;  // see NewRequest

  private:
    static constexpr size_t kFirstPrune = 64;
    size_t pruneRequestsAt = kFirstPrune;
};

}  // namespace Platform
