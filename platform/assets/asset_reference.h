#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/assets/asset_handle.h"
#include "platform/core/entity.h"
#include "platform/tasks/task.h"

namespace Platform {

class AssetLoader;

// A reference to an asset by the catalogue's guid, as settings and components hold it. It
// goes through the loader of the current world (World::Current()). Copies share the one load
// operation the reference started. Main thread only.
class AssetReference {
  public:
    AssetReference() = default;
    explicit AssetReference(std::string guid) : guid_(std::move(guid)) {}

    // The asset's guid as text; empty for a reference to nothing.
    const std::string& guid() const { return guid_; }
    bool empty() const { return guid_.empty(); }
    // True when the current loader's catalogue has an entry with this guid.
    bool RuntimeKeyIsValid() const;

    // Loads the asset, reusing the reference's operation when it holds a valid one (so a
    // second call starts nothing new and yields the same asset). Yields the asset when it is a
    // T, else an empty Ref; an empty Ref at once for a reference to nothing or without a
    // loader. A failure of the load fails the task with AssetLoadError.
    template <class T>
    Task<Ref<T>> LoadAssetAsync() {
        if (!operation_.isValid()) {
            operation_ = StartLoad();
        }
        return YieldAs<T>(operation_);
    }
    // The reference's load operation; invalid before the first load and after ReleaseAsset.
    const AssetHandle<Object>& operationHandle() const { return operation_; }
    // Releases the reference's load operation (the asset is freed when nothing else holds it).
    void ReleaseAsset();

    // Instantiates the referenced template (a new instance, and operation, per call) at the
    // world `position` and `rotation` when given, under `parent` or at the root of the active
    // scene. An invalid handle for a reference to nothing or without a loader.
    AssetHandle<Entity> InstantiateAsync(std::optional<glm::vec3> position = std::nullopt,
                                         std::optional<glm::quat> rotation = std::nullopt,
                                         Entity* parent = nullptr) const;

  private:
    static AssetLoader* CurrentLoader();
    AssetHandle<Object> StartLoad() const;
    template <class T>
    static Task<Ref<T>> YieldAs(AssetHandle<Object> operation) {
        if (!operation.isValid()) {
            co_return Ref<T>();
        }
        Ref<Object> asset = co_await operation.task();
        co_return asset.template Cast<T>();
    }

    std::string guid_;
    AssetHandle<Object> operation_;
};

}  // namespace Platform
