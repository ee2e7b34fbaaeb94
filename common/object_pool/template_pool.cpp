/*
 * Keeps one pool per component, built from its settings on first use. Get activates what it takes
 * out and Recover deactivates an item before queueing it.
 */
#include "common/object_pool/template_pool.h"

#include "common/object_pool/live_object.h"
#include "common/object_pool/pool_factory_extensions.h"

namespace Common::ObjectPool {

using Platform::Entity;
using Platform::Object;
using Platform::Ref;

TemplatePool::TemplatePool(const TemplatePool& other)
    : Component(other), template_(other.template_), limit(other.limit) {}

Pool<Object>& TemplatePool::pool() {
    if (!_pool) {
        // The factory copies the `template_` reference, so setting another template later does not
        // affect a pool already made.
        _pool = std::make_unique<Pool<Object>>(
            Pool<Object>::PoolFactory([tmpl = template_]() -> Object* {
                return PoolFactoryExtensions::PoolFactory(tmpl.get());
            }),
            limit);
    }
    return *_pool;
}

Entity* TemplatePool::Get() {
    Ref<Entity> item(dynamic_cast<Entity*>(pool().Get()));
    if (item) {
        item->SetActive(true);
    }
    return item.get();
}

void TemplatePool::Recover(Entity* item) {
    if (!IsLive(item)) {
        return;
    }
    // Deactivation can run hooks that destroy the item; the reference then yields nothing instead
    // of a dangling pointer.
    Ref<Entity> alive(item);
    item->SetActive(false);
    pool().Recover(alive.get());
}

}  // namespace Common::ObjectPool
