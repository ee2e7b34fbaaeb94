#pragma once

#include <memory>
#include <string>

#include "platform/assets/asset_handle.h"
#include "platform/reflect/markers.h"

namespace Platform {

class Scene;
struct SceneLoad;

enum class SceneLoadMode {
    Single,    // once the new scene is active, every other scene is unloaded (not the
               // persistent scene, not the template store)
    Additive,  // the new scene joins the loaded ones; the active scene stays
};

// A handle on one scene load. It completes once the scene is active, or, for a load with
// activateOnLoad false, once its file and dependencies are loaded and its objects are held
// back until ActivateAsync. Releasing it drops a scene that was never activated; an active
// scene stays until it is unloaded (AssetLoader::UnloadSceneAsync or a Single load).
class SceneHandle : public OperationHandle {
  public:
    SceneHandle() = default;
    QUORVEL_HIDDEN SceneHandle(std::shared_ptr<AssetRequest> request,
                               std::shared_ptr<SceneLoad> load);

    // The scene's name (its file name without extension); empty for an invalid handle.
    std::string sceneName() const;
    // The scene while it is active and loaded; nullptr before activation and after unload.
    // The pointer is for the current call.
    Scene* scene() const;
    // Activates a held scene in a later frame: creates its objects and, in Single mode,
    // unloads the other scenes. The task completes once it is active and fails with
    // AssetLoadError when the load or the activation failed; canceled for an invalid handle.
    // For a load activated on load it completes with the load; a second call waits as well.
    Task<void> ActivateAsync() const;

  private:
    std::shared_ptr<SceneLoad> load_;
};

}  // namespace Platform
