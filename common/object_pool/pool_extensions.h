#pragma once

#include <memory>
#include <string>
#include <utility>

#include "common/object_pool/instance_part.h"
#include "common/object_pool/live_object.h"
#include "common/object_pool/pool.h"
#include "common/object_pool/pool_factory_extensions.h"
#include "platform/assets/asset_reference.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/task.h"

namespace Common::ObjectPool {

// The process-wide registry of pools, one per template object or asset, keyed by the
// template's identity; emptied after every scene load once Initialize has run. Instances come
// out with CreateFromPool and go back with PoolRecover. Each operation also has a form with a
// component type C (enemies, items, ...): its pool holds the instances' C components. Both forms
// share the registry and its keys, so a template is pooled through one form only.
// Main thread only.
class PoolExtensions {
  public:
    using ObjectPool = Pool<Platform::Object>;

    PoolExtensions() = delete;

    // Where instances are placed when they come out of a pool, far outside the play area.
    static constexpr glm::vec3 kParkingPosition{10000, 10000, 0};

    // The key of a template object: its instance id as decimal text.
    QUORVEL_EXTENSION static std::string GetPoolKey(const Platform::Entity& tmpl);
    // The key of an asset reference: its GUID text.
    static std::string GetPoolKey(const Platform::AssetReference& asset);

    // The registered pool of `tmpl`, or a new one with limit -1 and the factory
    // PoolFactoryExtensions::PoolFactory(tmpl), registered under the key. Nothing for a
    // template that is nothing or destroyed. The pool stays usable after ClearAll.
    QUORVEL_EXTENSION static std::shared_ptr<ObjectPool> GetOrCreatePool(Platform::Entity* tmpl) {
        return GetOrCreatePool<Platform::Entity>(tmpl);
    }
    template <InstancePart C>
    QUORVEL_EXTENSION static std::shared_ptr<ObjectPool> GetOrCreatePool(Platform::Entity* tmpl) {
        if (!IsLive(tmpl)) {
            return nullptr;
        }
        return FindOrAdd(GetPoolKey(*tmpl), [template_ = Platform::Ref<Platform::Entity>(tmpl)] {
            return ObjectPool::PoolFactory([template_]() -> Platform::Object* {
                return PoolFactoryExtensions::PoolFactory<C>(template_.get());
            });
        });
    }

    // The same for an asset, with the asynchronous factory PoolFactoryExtensions::PoolFactory
    // (asset). Nothing for an asset that is nothing.
    static std::shared_ptr<ObjectPool> GetOrCreatePoolAsync(
        std::shared_ptr<Platform::AssetReference> asset) {
        return GetOrCreatePoolAsync<Platform::Entity>(std::move(asset));
    }
    template <InstancePart C>
    static std::shared_ptr<ObjectPool> GetOrCreatePoolAsync(
        std::shared_ptr<Platform::AssetReference> asset) {
        if (!asset) {
            return nullptr;
        }
        return FindOrAdd(GetPoolKey(*asset), [asset] {
            return ObjectPool::PoolFactoryAsync(
                [asset] { return AsObject(PoolFactoryExtensions::PoolFactory<C>(asset)); });
        });
    }

    // An instance of `tmpl` from its pool, placed at kParkingPosition and active; the caller
    // moves it into place. Every call first sets the pool's limit to `lim` (-1: no limit), so
    // the latest caller's limit is in force. Nothing for a template that is nothing or
    // destroyed, or when the pool is at its limit.
    QUORVEL_EXTENSION static Platform::Entity* CreateFromPool(Platform::Entity* tmpl,
                                                              int lim = -1) {
        return CreateFromPool<Platform::Entity>(tmpl, lim);
    }
    // The same, yielding the instance's C component (nothing when the object taken is not a C).
    template <InstancePart C>
    static C* CreateFromPool(Platform::Entity* tmpl, int lim = -1) {
        std::shared_ptr<ObjectPool> pool = GetOrCreatePool<C>(tmpl);
        if (!pool) {
            return nullptr;
        }
        pool->limit = lim;
        return TakeOut(AsPart<C>(pool->Get()));
    }

    // The same for an asset, asynchronously: a task of the instance, or of nothing. A failed load
    // fails the task and leaves the pool's count raised.
    static Platform::Task<Platform::Ref<Platform::Entity>> CreateFromPool(
        std::shared_ptr<Platform::AssetReference> asset, int lim = -1) {
        return CreateFromPool<Platform::Entity>(std::move(asset), lim);
    }
    template <InstancePart C>
    static Platform::Task<Platform::Ref<C>> CreateFromPool(
        std::shared_ptr<Platform::AssetReference> asset, int lim = -1) {
        std::shared_ptr<ObjectPool> pool = GetOrCreatePoolAsync<C>(std::move(asset));
        if (!pool) {
            co_return Platform::Ref<C>();
        }
        pool->limit = lim;
        Platform::Task<Platform::Ref<Platform::Object>> taking = pool->GetAsync();
        // The pool holds its asset, which may hold the pending load that owns this frame.
        pool.reset();
        Platform::Ref<Platform::Object> taken = co_await taking;
        co_return Platform::Ref<C>(TakeOut(dynamic_cast<C*>(taken.get())));
    }

    // As above, but nothing when `host` is nothing or was destroyed by the time the instance
    // arrives; that instance is not returned to its pool and stays active where it was parked.
    static Platform::Task<Platform::Ref<Platform::Entity>> CreateFromPool(
        std::shared_ptr<Platform::AssetReference> asset, Platform::Component* host, int lim = -1) {
        return CreateFromPool<Platform::Entity>(std::move(asset), host, lim);
    }
    template <InstancePart C>
    static Platform::Task<Platform::Ref<C>> CreateFromPool(
        std::shared_ptr<Platform::AssetReference> asset, Platform::Component* host, int lim = -1) {
        Platform::Ref<Platform::Component> alive(host);
        Platform::Ref<C> instance = co_await CreateFromPool<C>(std::move(asset), lim);
        co_return alive ? instance : Platform::Ref<C>();
    }

    // Deactivates `obj` and returns it to the pool registered under its name. Nothing happens
    // for an object that is nothing or destroyed, or whose name keys no pool (it was renamed, or
    // the registry was emptied since): it then stays active.
    QUORVEL_EXTENSION static void PoolRecover(Platform::Entity* obj) {
        PoolRecover<Platform::Entity>(obj);
    }
    // The same for a component taken with the C forms: works on its object, queues `part`.
    template <InstancePart C>
    static void PoolRecover(C* part) {
        if (!IsLive(part)) {
            return;
        }
        Platform::Entity& instance = InstanceOf(*part);
        std::shared_ptr<ObjectPool> pool = FindPool(instance.name());
        if (!pool) {
            return;
        }
        Platform::Ref<C> alive(part);
        instance.SetActive(false);
        pool->Recover(alive.get());  // nothing if a hook destroyed it meanwhile
    }

    // Empties the registry. Neither destroys nor deactivates idle instances; the next
    // CreateFromPool of each template starts a fresh pool with count 0.
    static void ClearAll();

    // Start-up hook: subscribes ClearAll to GlobalEvent::SceneLoadComplete, whatever scene was
    // loaded. Call it once at start-up, before the first scene load; calling it again changes
    // nothing.
    static void Initialize();

  private:
    static std::shared_ptr<ObjectPool> FindPool(const std::string& key);
    // The pool registered under `key`, or a new pool with `factory` and limit -1, registered.
    template <class Factory>
    static std::shared_ptr<ObjectPool> FindOrAdd(const std::string& key, Factory&& factory) {
        if (std::shared_ptr<ObjectPool> found = FindPool(key)) {
            return found;
        }
        return Register(key, std::make_shared<ObjectPool>(factory(), -1));
    }
    static std::shared_ptr<ObjectPool> Register(const std::string& key,
                                                std::shared_ptr<ObjectPool> pool);

    // Parks a part taken from a pool and activates its instance; the part, or nothing when it
    // is nothing or an activation hook destroyed it.
    template <InstancePart C>
    static C* TakeOut(C* part) {
        if (!part) {
            return nullptr;
        }
        Platform::Ref<C> alive(part);
        Platform::Entity& instance = InstanceOf(*part);
        instance.transform().setPosition(kParkingPosition);
        instance.SetActive(true);
        return alive.get();
    }

    template <InstancePart C>
    static Platform::Task<Platform::Ref<Platform::Object>> AsObject(
        Platform::Task<Platform::Ref<C>> made) {
        Platform::Ref<C> part = co_await made;
        co_return Platform::Ref<Platform::Object>(part.get());
    }
};

}  // namespace Common::ObjectPool
