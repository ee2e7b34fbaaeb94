/*
 * Adapts a loader reference to the interface the pools use, turning each instantiate request into
 * a task for the finished entity.
 */
#include "common/resource/pool_asset_reference.h"

#include <stdexcept>
#include <utility>

namespace Common::Resource {
namespace {

Platform::Task<Platform::Ref<Platform::Entity>> Instance(
    Platform::AssetHandle<Platform::Entity> handle) {
    // An invalid handle has no operation to wait for, so it becomes an empty Ref instead of a
    // failure.
    if (!handle.isValid()) {
        co_return Platform::Ref<Platform::Entity>();
    }
    Platform::Task<Platform::Ref<Platform::Entity>> made = handle.task();
    co_return co_await made;
}

}  // namespace

PoolAssetReference::PoolAssetReference(std::shared_ptr<Platform::AssetReference> reference)
    : reference_(std::move(reference)) {
    // Tests the member, since the parameter has been moved from by now.
    if (!reference_) {
        throw std::invalid_argument("PoolAssetReference: the reference is nothing");
    }
}

Platform::Task<Platform::Ref<Platform::Entity>> PoolAssetReference::InstantiateAt(
    glm::vec3 position) {
    // The quaternion is given w first, so this is the identity: no rotation.
    return Instance(reference_->InstantiateAsync(position, glm::quat(1, 0, 0, 0)));
}

}  // namespace Common::Resource
