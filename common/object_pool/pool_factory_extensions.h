#pragma once

#include <memory>

#include "common/object_pool/instance_part.h"
#include "platform/assets/asset_reference.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Common::ObjectPool {

// The factories that the pool registry (PoolExtensions) puts into its pools. Every instance
// is named with its pool key, which is how PoolRecover finds its pool.
class PoolFactoryExtensions {
  public:
    PoolFactoryExtensions() = delete;

    // Instantiates `tmpl` at the root of the active scene and names the instance with the
    // template's pool key. Nothing when `tmpl` is nothing or destroyed.
    QUORVEL_EXTENSION static Platform::Entity* PoolFactory(Platform::Entity* tmpl);
    // The same, then the instance's C component. An instance without one is logged and
    // destroyed, and the result is nothing.
    template <InstancePart C>
    static C* PoolFactory(Platform::Entity* tmpl) {
        return TakePart<C>(PoolFactory(tmpl));
    }

    // Asks the loader to instantiate `asset` at (10000, 10000, 0) with no rotation and no parent
    // and names the instance with the asset GUID. Yields nothing when `asset` is nothing, names
    // no asset, or the loader yields nothing; a failed load fails the task (AssetLoadError).
    static Platform::Task<Platform::Ref<Platform::Entity>> PoolFactory(
        std::shared_ptr<Platform::AssetReference> asset);
    // The same, then the instance's C component, as for templates.
    template <InstancePart C>
    static Platform::Task<Platform::Ref<C>> PoolFactory(
        std::shared_ptr<Platform::AssetReference> asset) {
        Platform::Ref<Platform::Entity> instance = co_await PoolFactory(std::move(asset));
        co_return Platform::Ref<C>(TakePart<C>(instance.get()));
    }

  private:
    template <InstancePart C>
    static C* TakePart(Platform::Entity* instance) {
        C* part = PartOf<C>(instance);
        if (instance && !part) {
            DiscardInstance(*instance);
        }
        return part;
    }
    // Logs that `instance` lacks the component its pool holds, and destroys it.
    static void DiscardInstance(Platform::Entity& instance);
};

}  // namespace Common::ObjectPool
