#include "common/object_pool/pool_extensions.h"

#include <unordered_map>

#include "common/event/global_event.h"

namespace Common::ObjectPool {
namespace {

using Registry = std::unordered_map<std::string, std::shared_ptr<PoolExtensions::ObjectPool>>;

// Created on first use and never destroyed, so that no exit-time destruction order can free it
// while a pool's factory still refers to what it holds.
Registry& Map() {
    static auto* map = new Registry();
    return *map;
}

void ClearOnSceneLoad(std::string) {
    PoolExtensions::ClearAll();
}

}  // namespace

std::string PoolExtensions::GetPoolKey(const Platform::Entity& tmpl) {
    return std::to_string(tmpl.instanceId());
}

std::string PoolExtensions::GetPoolKey(const Platform::AssetReference& asset) {
    return asset.guid();
}

void PoolExtensions::ClearAll() {
    Map().clear();
}

void PoolExtensions::Initialize() {
    auto& loaded = *Event::GlobalEvent::SceneLoadComplete;
    loaded.RemoveListener(&ClearOnSceneLoad);
    loaded.AddListener(&ClearOnSceneLoad);
}

std::shared_ptr<PoolExtensions::ObjectPool> PoolExtensions::FindPool(const std::string& key) {
    auto it = Map().find(key);
    return it == Map().end() ? nullptr : it->second;
}

std::shared_ptr<PoolExtensions::ObjectPool> PoolExtensions::Register(
    const std::string& key, std::shared_ptr<ObjectPool> pool) {
    Map().insert_or_assign(key, pool);
    return pool;
}

}  // namespace Common::ObjectPool
