#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Common::Func {

// Pools of plain objects, one queue per type, living for the whole process. Objects are shared:
// whoever holds one keeps it alive, and its owner returns it once when done with it. Main thread
// only.
class ClassPool {
  public:
    // What every pooled type implements.
    class IPool {
      public:
        virtual ~IPool() = default;
        // Resets the object; called on every Create, for new and reused objects alike.
        virtual void Init() = 0;
    };

    ClassPool() = delete;

    // The oldest queued T, or a new one when none is queued (a queued nothing counts as none);
    // then its Init, then `init` when given.
    template <class T>
    static std::shared_ptr<T> Create(const std::function<void(T&)>& init = nullptr) {
        static_assert(std::is_base_of_v<IPool, T> && std::is_default_constructible_v<T>,
                      "ClassPool pools default-constructible IPool types");
        std::shared_ptr<T> obj;
        if (std::deque<std::shared_ptr<T>>& queue = pools<T>(); !queue.empty()) {
            obj = std::move(queue.front());
            queue.pop_front();
        }
        if (!obj) {
            obj = std::make_shared<T>();
        }
        obj->Init();
        if (init) {
            init(*obj);
        }
        return obj;
    }

    // Queues `obj` for reuse, without checks: each object is returned once by its owner.
    template <class T>
    static void Recover(std::shared_ptr<T> obj) {
        pools<T>().push_back(std::move(obj));
    }

    // The queue of T, oldest first. Never destroyed, so that no exit-time destruction order can
    // run an object's destructor after what it uses is gone.
    template <class T>
    static std::deque<std::shared_ptr<T>>& pools() {
        static auto* queue = new std::deque<std::shared_ptr<T>>();
        return *queue;
    }
};

}  // namespace Common::Func
