#pragma once

#include <memory>

#include "common/object_pool/pool.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Common::ObjectPool {

// A pool of one template, owned by this component and set up in its settings. It is not part
// of the registry, so scene loads do not empty it; it lives as long as the component.
class TemplatePool : public Platform::Component {
  public:
    TemplatePool() = default;
    // Copies the settings; the copy makes its own pool on first use.
    TemplatePool(const TemplatePool& other);

    // The object to instantiate (`template` in scripts and settings).
    Platform::Ref<Platform::Entity> template_;
    // The pool's limit, read once when the pool is made; 0 or less: no limit.
    int limit = 0;

    // The pool, made on first use from `template_` with PoolFactoryExtensions::PoolFactory and
    // `limit`. Lives as long as the component.
    Pool<Platform::Object>& pool();
    // An instance from the pool, activated; nothing at the limit.
    Platform::Entity* Get();
    // Deactivates `item` and returns it to the pool; nothing for nothing or a destroyed item.
    void Recover(Platform::Entity* item);

  private:
    std::unique_ptr<Pool<Platform::Object>> _pool;
};

}  // namespace Common::ObjectPool
