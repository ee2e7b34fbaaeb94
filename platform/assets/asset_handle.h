#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/assets/asset_request.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Platform {

// A handle on one loader operation (catalogue initialisation, a download, a scene unload).
// Copies share the operation; Release on any copy invalidates them all. A default-constructed
// or released handle is invalid, and every query on it is safe: status None, percent 0.
class OperationHandle {
  public:
    OperationHandle() = default;
    explicit OperationHandle(std::shared_ptr<AssetRequest> request)
        : request_(std::move(request)) {}

    // Made by the loader and not released yet.
    bool isValid() const { return request_ && !request_->released(); }
    AssetStatus status() const { return isValid() ? request_->status() : AssetStatus::None; }
    bool isDone() const { return isValid() && request_->ended(); }
    // 0 to 1.
    float percentComplete() const { return isValid() ? request_->percentComplete() : 0.0f; }
    // Why the operation failed; empty when it did not (or the handle is invalid).
    std::string error() const { return isValid() ? request_->error() : std::string(); }
    // A task that completes when the operation ends and fails with AssetLoadError when it
    // failed; canceled when the handle is invalid or released before the end. Each call gives
    // a task of its own, so several coroutines may wait on one handle.
    Task<void> task() const { return request_ ? request_->Ended() : CanceledTask(); }
    // Gives back what the operation holds in the loader (its asset reference, its instance).
    void Release() {
        if (request_) {
            request_->Release();
        }
    }

    // The shared state, for wrapping the operation in a handle of another type.
    const std::shared_ptr<AssetRequest>& request() const { return request_; }

  protected:
    static Task<void> CanceledTask() {
        CompletionSource<void> source;
        source.TrySetCanceled();
        return source.task();
    }

    std::shared_ptr<AssetRequest> request_;
};

// A handle on the load of one asset of type T (or on an instantiation when T is Entity). The
// loader owns the asset; it stays loaded while any unreleased handle (or dependent asset)
// refers to it, and is freed when the last is released, after which every Ref to it reads as
// missing. A handle dropped without Release keeps its asset loaded.
template <class T>
class AssetHandle : public OperationHandle {
  public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetRequest> request)
        : OperationHandle(std::move(request)) {}

    // The asset once loaded; nullptr before, after a failure, after release, or once freed.
    // The pointer is for the current call: hold resultRef() beyond it.
    T* result() const { return resultRef().get(); }
    Ref<T> resultRef() const {
        return isValid() ? request_->result().template Cast<T>() : Ref<T>();
    }
    // A task yielding the asset (an empty Ref when it is not a T); fails with AssetLoadError,
    // canceled as OperationHandle::task is. Each call gives a task of its own.
    Task<Ref<T>> task() const { return Await(request_); }

  private:
    static Task<Ref<T>> Await(std::shared_ptr<AssetRequest> request) {
        if (!request) {
            co_await CanceledTask();
        }
        co_await request->Ended();
        co_return request->result().template Cast<T>();
    }
};

}  // namespace Platform
