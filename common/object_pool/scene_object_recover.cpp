/*
 * Offers two ways back: through the registry by the object's name, or straight into
 * `templatePool`, whatever the name is.
 */
#include "common/object_pool/scene_object_recover.h"

#include "common/object_pool/pool_extensions.h"

namespace Common::ObjectPool {

void SceneObjectRecover::Recover() {
    PoolExtensions::PoolRecover(&entity());
}

void SceneObjectRecover::RecoverToPool() {
    if (TemplatePool* pool = templatePool.get()) {
        pool->Recover(&entity());
    }
}

}  // namespace Common::ObjectPool
