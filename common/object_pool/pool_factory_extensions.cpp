/*
 * Makes the instances that fill the registry's pools, at once from a live template or through the
 * loader from an asset. Both paths name what they make with its pool key, because PoolRecover
 * finds the pool by that name alone. The component forms in the header build on these two and hand
 * an instance without the wanted component to DiscardInstance.
 */
#include "common/object_pool/pool_factory_extensions.h"

#include <string>
#include <utility>

#include "common/object_pool/live_object.h"
#include "common/object_pool/pool_extensions.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Common::ObjectPool {

using Platform::Entity;
using Platform::Ref;

Entity* PoolFactoryExtensions::PoolFactory(Entity* tmpl) {
    if (!IsLive(tmpl)) {
        return nullptr;
    }
    Entity* instance = tmpl->world().Instantiate(*tmpl);
    instance->setName(PoolExtensions::GetPoolKey(*tmpl));
    return instance;
}

Platform::Task<Ref<Entity>> PoolFactoryExtensions::PoolFactory(
    std::shared_ptr<Platform::AssetReference> asset) {
    if (!asset) {
        co_return Ref<Entity>();
    }
    // The key is taken before the wait because `asset` is released below and can no longer be read
    // once the load ends.
    const std::string key = PoolExtensions::GetPoolKey(*asset);
    Platform::AssetHandle<Entity> handle =
        asset->InstantiateAsync(PoolExtensions::kParkingPosition, glm::quat(1, 0, 0, 0));
    // The pool holds the asset for as long as it makes instances; this frame needs only the load.
    asset.reset();
    if (!handle.isValid()) {
        co_return Ref<Entity>();
    }
    Platform::Task<Ref<Entity>> loading = handle.task();
    Ref<Entity> instance = co_await loading;
    if (instance) {
        instance->setName(key);
    }
    co_return instance;
}

void PoolFactoryExtensions::DiscardInstance(Entity& instance) {
    Platform::Log::ErrorF(
        "PoolFactory: the instance '{}' lacks the component its pool holds; it is destroyed",
        instance.name());
    Platform::Destroy(&instance);
}

}  // namespace Common::ObjectPool
