#pragma once

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "common/object_pool/live_object.h"
#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/tasks/task.h"

namespace Platform {
class AudioSource;
}

namespace Common::ObjectPool {

// Engine components that the game pools. They are parts of the engine, not of the game, so a
// pool of them has no clear action: Clear drops them and leaves their objects alone.
template <class T>
inline constexpr bool kIsEngineComponent = std::is_same_v<T, Platform::AudioSource>;

// A queue of idle engine objects (T: Platform::Entity, a component type or Platform::Object)
// with an optional limit on how many it creates, and a synchronous or an asynchronous factory.
// Idle objects are held by Ref: one destroyed while idle is skipped, never handed out.
// Main thread only.
template <class T>
class Pool {
    static_assert(std::is_base_of_v<Platform::Object, T>, "a pool holds engine objects");

  public:
    // Makes a new object; nothing for none.
    using PoolFactory = Platform::Function<T*()>;
    // Makes a new object asynchronously; an empty Ref for none, a failed task for a failure.
    using PoolFactoryAsync = Platform::Function<Platform::Task<Platform::Ref<T>>()>;

    // The most objects the pool creates while it is above 0; 0 or less: no limit. Users change
    // it at any time.
    int limit = 0;
    // Objects created while a limit was in force. Never lowered: not by Recover, not by a
    // failing factory, not by Clear.
    int count = 0;
    // The idle objects, oldest first.
    std::deque<Platform::Ref<T>> queue;
    PoolFactory factory;
    PoolFactoryAsync factoryAsync;
    // Disposes of an idle object in Clear. By default it destroys the object of an entity or of
    // a game component; other types (Platform::Object, engine components) have none.
    Platform::Function<void(T*)> clear = DefaultClear();

    explicit Pool(int limit = 0) : limit(limit) {}
    Pool(PoolFactory factory, int limit) : limit(limit), factory(std::move(factory)) {}
    Pool(PoolFactoryAsync factoryAsync, int limit)
        : limit(limit), factoryAsync(std::move(factoryAsync)) {}

    // The oldest idle object that is still live; otherwise a new one from `factory`, or nothing
    // when the limit is reached. Activates nothing. Throws std::logic_error when a new object
    // is needed and there is no factory.
    T* Get() {
        if (T* idle = TakeIdle()) {
            return idle;
        }
        if (!factory) {
            throw std::logic_error("Pool::Get: the queue is empty and the pool has no factory");
        }
        return Admit() ? factory() : nullptr;
    }

    // As Get, with `factoryAsync`. `count` is raised before the factory starts, so loads still
    // in flight count against the limit. The task fails with the factory's failure (`count`
    // stays raised), or with std::logic_error when a new object is needed and there is no
    // asynchronous factory.
    Platform::Task<Platform::Ref<T>> GetAsync() {
        if (T* idle = TakeIdle()) {
            co_return Platform::Ref<T>(idle);
        }
        if (!factoryAsync) {
            throw std::logic_error(
                "Pool::GetAsync: the queue is empty and the pool has no asynchronous factory");
        }
        if (!Admit()) {
            co_return Platform::Ref<T>();
        }
        co_return co_await factoryAsync();  // `this` is not touched after this point
    }

    // Queues `obj` as idle, unless it is nothing, destroyed or already queued (found by scanning
    // the queue). Neither deactivates it nor changes `count`.
    void Recover(T* obj) {
        if (!IsLive(obj)) {
            return;
        }
        Platform::Ref<T> ref(obj);
        if (std::find(queue.begin(), queue.end(), ref) == queue.end()) {
            queue.push_back(ref);
        }
    }

    // Empties the queue, handing each idle object that is still live to `clear` when the pool
    // has one. `count` stays.
    void Clear() {
        std::deque<Platform::Ref<T>> idle = std::exchange(queue, {});
        for (const Platform::Ref<T>& ref : idle) {
            if (T* obj = ref.get(); obj && clear) {
                clear(obj);
            }
        }
    }

  private:
    T* TakeIdle() {
        while (!queue.empty()) {
            T* obj = queue.front().get();
            queue.pop_front();
            if (IsLive(obj)) {
                return obj;
            }
        }
        return nullptr;
    }

    // False at the limit; otherwise counts the object about to be made when a limit is set.
    bool Admit() {
        if (limit <= 0) {
            return true;
        }
        if (count >= limit) {
            return false;
        }
        ++count;
        return true;
    }

    static void DestroyEntity(T* obj) { Platform::Destroy(obj); }
    static void DestroyOwner(T* obj) { Platform::Destroy(&obj->entity()); }

    static Platform::Function<void(T*)> DefaultClear() {
        if constexpr (std::is_same_v<T, Platform::Entity>) {
            return &DestroyEntity;
        } else if constexpr (std::is_base_of_v<Platform::Component, T> && !kIsEngineComponent<T>) {
            return &DestroyOwner;
        } else {
            return nullptr;
        }
    }
};

}  // namespace Common::ObjectPool
