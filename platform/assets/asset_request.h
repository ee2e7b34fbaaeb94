#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"

namespace Platform {

enum class AssetStatus { None, Loading, Succeeded, Failed };

// What the task of a failed load, download or scene operation throws; the message names the
// key (or label, or scene) and the reason.
class AssetLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The shared state of one loader operation. Handles (and their copies) read it; the loader
// reports progress and the outcome. Main thread only.
class AssetRequest {
  public:
    AssetRequest() = default;
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;
    ~AssetRequest();

    AssetStatus status() const { return status_; }
    bool ended() const {
        return status_ == AssetStatus::Succeeded || status_ == AssetStatus::Failed;
    }
    // 0 to 1; 1 once ended.
    float percentComplete() const { return percent_; }
    // The loaded asset or instance; empty before success and after release.
    const Ref<Object>& result() const { return result_; }
    // The reason of a failure; empty otherwise.
    const std::string& error() const { return error_; }
    bool released() const { return released_; }

    // A new task that completes when the operation ends: fails with AssetLoadError when it
    // failed, ends canceled when the request is released first. Any number may wait at once.
    Task<void> Ended();

    // Loader side. Progress only grows; the outcome is set once (later calls are ignored).
    void SetProgress(float fraction);
    void Succeed(Ref<Object> result = nullptr);
    void Fail(std::string message);
    // Runs once, on the first Release (not when the request is simply dropped).
    QUORVEL_HIDDEN void SetReleaser(std::function<void()> releaser) {
        releaser_ = std::move(releaser);
    }
    // Marks the request released when it ends (the releaser runs then).
    void SetAutoRelease(bool autoRelease) { autoRelease_ = autoRelease; }

    // Loader side, when the loader goes while the request is pending: it fails with `message`,
    // and the tasks waiting on it are abandoned, so their coroutines are destroyed rather than
    // resumed (nothing would ever end them). The caller holds the request: a coroutine's end
    // may drop every other hold on it.
    QUORVEL_HIDDEN void Abandon(std::string message);
    // Handle side: drops what the request holds in the loader. A pending request's waiting
    // tasks end canceled; an ended one keeps its status and error, and forgets its result.
    void Release();

  private:
    void Settle();

    AssetStatus status_ = AssetStatus::Loading;
    float percent_ = 0;
    Ref<Object> result_;
    std::string error_;
    bool released_ = false;
    bool autoRelease_ = false;
    std::function<void()> releaser_;
    std::vector<CompletionSource<void>> waiters_;
};

}  // namespace Platform
