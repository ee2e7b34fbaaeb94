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
    std::shared_ptr<AssetReference> asset) {
    if (!asset) {
        co_return Ref<Entity>();
    }
    const std::string key = PoolExtensions::GetPoolKey(*asset);
    Platform::Task<Ref<Entity>> loading = asset->InstantiateAt(PoolExtensions::kParkingPosition);
    // A loader may keep a pending load, which owns this frame, inside the asset: holding the
    // asset here too would make a cycle that a load that never ends could not free.
    asset.reset();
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
