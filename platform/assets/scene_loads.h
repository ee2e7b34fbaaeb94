#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_cache.h"
#include "platform/assets/loader_env.h"
#include "platform/assets/scene_load.h"

namespace Platform {

// The scene loads and unloads of one loader: reads each scene's file, loads what its document
// names, creates its objects on activation, and holds its dependencies until the scene is
// gone. Internal to the asset loader.
class SceneLoads {
  public:
    SceneLoads(LoaderEnv& env, AssetCache& cache) : env_(env), cache_(cache) {}

    // Queues a load whose catalogue entry is resolved; its file is read in a later frame.
    void Start(std::shared_ptr<SceneLoad> load);
    // What releasing the handle of `load` does: drops a load not activated yet.
    void Drop(SceneLoad& load);
    // Unloads the scene named `name` in a later frame; fails `request` when there is none.
    void Unload(std::shared_ptr<AssetRequest> request, std::string name);

    // The steps due this frame: file reads, dependency checks, activations, unloads.
    void CollectWork(std::vector<WorkItem>& out);
    // Releases the dependencies of scenes that no longer exist and forgets ended loads.
    void Prune();

  private:
    struct Unloading {
        std::shared_ptr<AssetRequest> request;
        std::string name;
        int64_t frame;
        uint64_t sequence;
    };

    void Step(const std::shared_ptr<SceneLoad>& load);
    void ReadFile(SceneLoad& load);
    void Loaded(SceneLoad& load);
    void Activate(SceneLoad& load);
    void Fail(SceneLoad& load, std::string message);
    void RunUnload(const Unloading& unloading);
    bool SceneExists(int handle) const;

    LoaderEnv& env_;
    AssetCache& cache_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<Unloading> unloads_;
};

}  // namespace Platform
