#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "common/object_pool/asset_reference.h"
#include "platform/assets/asset_reference.h"

namespace Common::Resource {

// The pools' asset reference over a loader reference: pools key on its guid and make their
// instances through it.
class PoolAssetReference : public ObjectPool::AssetReference {
  public:
    // Throws std::invalid_argument for a missing reference.
    explicit PoolAssetReference(std::shared_ptr<Platform::AssetReference> reference);

    std::string guid() const override { return reference_->guid(); }
    // An empty Ref when the reference names nothing or there is no loader.
    Platform::Task<Platform::Ref<Platform::Entity>> InstantiateAt(glm::vec3 position) override;

  private:
    std::shared_ptr<Platform::AssetReference> reference_;
};

}  // namespace Common::Resource
