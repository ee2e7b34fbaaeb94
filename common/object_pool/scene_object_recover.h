#pragma once

#include "common/object_pool/template_pool.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Common::ObjectPool {

// Returns its own object to a pool on request.
class SceneObjectRecover : public Platform::Component {
  public:
    // The pool of RecoverToPool; set in the settings, may be empty.
    Platform::Ref<TemplatePool> templatePool;

    // Returns its object to its registry pool (PoolExtensions::PoolRecover, by name).
    void Recover();
    // Returns its object to `templatePool` (TemplatePool::Recover); nothing when it is not set.
    void RecoverToPool();
};

}  // namespace Common::ObjectPool
