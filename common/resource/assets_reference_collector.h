#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/collections/serialized_map.h"
#include "platform/assets/asset_reference.h"
#include "platform/core/object.h"

namespace Common::Resource {

// A settings asset: a named list of asset references, resolved by the loader on demand. The
// references are shared, so every reader of a key reuses the one load it started.
class AssetsReferenceCollector : public Platform::Object {
  public:
    Collections::SerializedMap<std::string, std::shared_ptr<Platform::AssetReference>> assets;

    // The reference stored under `key` (as of the map's last rebuild), or nothing.
    std::shared_ptr<Platform::AssetReference> GetAsset(const std::string& key) const {
        return assets.GetValue(key);
    }
    // Every stored reference in stored order, duplicates included.
    std::vector<std::shared_ptr<Platform::AssetReference>> GetAll() const {
        return assets.GetAll();
    }
};

}  // namespace Common::Resource
