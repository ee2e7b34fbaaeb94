/*
 * Resolves a stored guid through the asset loader of the current world, if there is one. Without a
 * guid or a loader, the load and instantiate calls return an invalid handle instead of failing.
 */
#include "platform/assets/asset_reference.h"

#include "platform/assets/asset_loader.h"
#include "platform/core/world.h"

namespace Platform {

AssetLoader* AssetReference::CurrentLoader() {
    World* world = World::Current();
    return world ? world->FindSystem<AssetLoader>() : nullptr;
}

bool AssetReference::RuntimeKeyIsValid() const {
    AssetLoader* loader = CurrentLoader();
    // The catalogue is null until an Initialize has succeeded, so a guid tests as invalid before
    // that.
    const Catalog* catalog = loader ? loader->catalog() : nullptr;
    return !guid_.empty() && catalog && catalog->FindByGuid(guid_);
}

AssetHandle<Object> AssetReference::StartLoad() const {
    AssetLoader* loader = CurrentLoader();
    if (guid_.empty() || !loader) {
        return {};
    }
    return loader->LoadAssetByGuid<Object>(guid_);
}

void AssetReference::ReleaseAsset() {
    operation_.Release();
    // Dropping the handle too lets go of the shared request.
    operation_ = {};
}

AssetHandle<Entity> AssetReference::InstantiateAsync(std::optional<glm::vec3> position,
                                                     std::optional<glm::quat> rotation,
                                                     Entity* parent) const {
    AssetLoader* loader = CurrentLoader();
    if (guid_.empty() || !loader) {
        return {};
    }
    return loader->InstantiateByGuid(guid_, parent, position, rotation);
}

}  // namespace Platform
