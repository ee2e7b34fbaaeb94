#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Common::ObjectPool {

// An asset of the addressable asset loader that can be instantiated; the loader implements it.
// The pools hold references through std::shared_ptr, so a reference lives as long as a pool
// that makes its instances. Main thread only.
class AssetReference {
  public:
    virtual ~AssetReference() = default;

    // The asset's GUID as text: it keys the asset's pool and names its pooled instances.
    virtual std::string guid() const = 0;

    // Loads the asset when needed and instantiates it at the world `position` with no rotation,
    // at the root of the active scene. Yields the instance, or an empty Ref when the loader
    // yields nothing; a failed load fails the task. Completes on the main thread.
    virtual Platform::Task<Platform::Ref<Platform::Entity>> InstantiateAt(glm::vec3 position) = 0;
};

}  // namespace Common::ObjectPool
