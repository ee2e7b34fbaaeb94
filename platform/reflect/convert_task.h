#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/reflect/convert.h"
#include "platform/reflect/dynamic.h"
#include "platform/tasks/task.h"

// The conversion table entry for Platform::Task. A task crosses as an instance of its TypeRef
// (kind Task, `element` the result's type) that the receiver copies to keep (copies share the
// task); through TypeRef::task a binding observes its end and settles a promise of its own.
namespace Platform::Reflect {

// Runs a completion hook; what it throws is logged, never passed to the code ending the task.
void RunCompletion(const TaskCompletion& done, const TaskEnd& end) noexcept;

namespace detail {

// Tells `done` how `task` ended (it has, or can never end). A result that cannot be written
// is reported as the task's failure.
template <class T>
void ReportEnd(const Task<T>& task, const TaskCompletion& done) noexcept {
    Dynamic value;
    std::exception_ptr error;
    TaskOutcome outcome = TaskOutcome::Abandoned;
    if (task.IsCanceled()) {
        outcome = TaskOutcome::Canceled;
        error = std::make_exception_ptr(TaskCanceledError());
    } else if (task.IsFaulted()) {
        outcome = TaskOutcome::Failed;
        error = task.exception();
    } else if (task.IsCompleted()) {
        outcome = TaskOutcome::Succeeded;
        if constexpr (!std::is_void_v<T>) {
            try {
                DynamicWriter writer;
                Convert<T>::Write(writer, task.result());
                value = writer.Take();
            } catch (...) {
                outcome = TaskOutcome::Failed;
                error = std::current_exception();
            }
        }
    }
    RunCompletion(done, TaskEnd{outcome, value, error});
}

// The waiter of a completion hook on a pending task; it frees itself once it has reported.
template <class T>
class TaskObserver final : public Platform::detail::TaskWaiter {
  public:
    static void Observe(const Task<T>& task, TaskCompletion done) {
        const auto& state = Platform::detail::TaskAccess::State(task);
        if (!state->pending()) {
            ReportEnd(task, done);
            return;
        }
        std::unique_ptr<TaskObserver> observer(new TaskObserver(task, std::move(done)));
        state->SetWaiter(*observer);
        observer.release();  // owned by the wait now: Finish frees it
    }

  private:
    TaskObserver(Task<T> task, TaskCompletion done)
        : task_(std::move(task)), done_(std::move(done)) {}

    std::coroutine_handle<> TaskEnded() override {
        Finish();
        return std::noop_coroutine();
    }
    void TaskAbandoned() override { Finish(); }
    void Finish() {
        std::unique_ptr<TaskObserver> self(this);
        ReportEnd(task_, done_);
    }

    Task<T> task_;
    TaskCompletion done_;
};

}  // namespace detail

template <class T>
struct Convert<Task<T>> {
    static constexpr TypeKind kind = TypeKind::Task;

    static const TypeRef& Describe() {
        static const TaskOps ops{
            [](const void* t) { return static_cast<const Task<T>*>(t)->IsCompleted(); },
            [](const void* t, TaskCompletion done) {
                detail::TaskObserver<T>::Observe(*static_cast<const Task<T>*>(t), std::move(done));
            },
            [](const void* t) -> const void* {
                return Platform::detail::TaskAccess::State(*static_cast<const Task<T>*>(t)).get();
            },
        };
        static const TypeRef ref = [] {
            TypeRef r;
            r.kind = kind;
            r.type = &typeid(Task<T>);
            r.element = &TypeOf<T>();
            r.task = &ops;
            r.copy = [](const void* p) -> void* {
                return new Task<T>(*static_cast<const Task<T>*>(p));
            };
            r.destroy = [](void* p) { delete static_cast<Task<T>*>(p); };
            return r;
        }();
        return ref;
    }
    // A task the far side holds (one it got from C++); null reads as an empty task.
    static Task<T> Read(const Source& source) {
        const void* task = source.ToInstance(Describe());
        return task ? *static_cast<const Task<T>*>(task) : Task<T>();
    }
    // An empty task writes as null.
    static void Write(Sink& sink, const Task<T>& task) {
        if (!task.valid()) {
            sink.WriteNull();
            return;
        }
        sink.WriteInstance(const_cast<Task<T>*>(&task), Describe(), Lifetime::Temporary);
    }
};

}  // namespace Platform::Reflect
