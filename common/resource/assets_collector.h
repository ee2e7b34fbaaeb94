#pragma once

#include <string>

#include "common/collections/serialized_map.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Common::Resource {

// A settings asset: a plain named list of assets.
class AssetsCollector : public Platform::Object {
  public:
    Collections::SerializedMap<std::string, Platform::Ref<Platform::Object>> assets;

    // The asset stored under `key` (as of the map's last rebuild), or nothing.
    Platform::Object* GetAsset(const std::string& key) const { return assets.GetValue(key).get(); }
};

}  // namespace Common::Resource
