#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets/asset_dependencies.h"
#include "platform/assets/asset_request.h"
#include "platform/assets/catalog.h"
#include "platform/assets/scene_handle.h"

namespace Platform {

struct LoaderState;

// One scene load, shared by its handle and the loader. Internal to the asset loader.
struct SceneLoad {
    enum class Stage {
        Waiting,       // for the catalogue
        Queued,        // the file is read in a later frame
        Dependencies,  // the assets the document names are loading
        Held,          // loaded, objects not created until activation
        Active,        // its scene exists; the dependencies are held until it is unloaded
        Ended,         // failed, released before activation, or unloaded
    };

    std::weak_ptr<LoaderState> loader;
    std::shared_ptr<AssetRequest> request;
    std::shared_ptr<AssetRequest> activation;  // made by the first ActivateAsync of a held load
    std::string key;
    CatalogEntry entry;
    SceneLoadMode mode = SceneLoadMode::Single;
    bool activateOnLoad = true;
    int priority = 0;
    uint64_t sequence = 0;
    int64_t queuedFrame = 0;
    int64_t activationFrame = 0;
    Stage stage = Stage::Waiting;
    std::string document;
    DependencySet dependencies;
    int sceneHandle = 0;  // Scene::handle() once active
    std::string sceneName;
};

}  // namespace Platform
