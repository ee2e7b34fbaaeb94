/*
 * Each frame measures how far the object is from its target; the test is strict, so at exactly
 * `distance` it stays out.
 */
#include "common/object_pool/recover_by_dis.h"

#include <glm/geometric.hpp>

#include "common/object_pool/pool_extensions.h"

namespace Common::ObjectPool {

void RecoverByDis::OnUpdate(float) {
    Platform::Entity* from = target.get();
    if (from && glm::distance(transform().position(), from->transform().position()) > distance) {
        PoolExtensions::PoolRecover(&entity());
    }
}

}  // namespace Common::ObjectPool
