/*
 * Holds the state of one load operation and gives its callers tasks to wait on. Ended returns a
 * task that is settled at once or parked in waiters_ until Succeed or Fail reaches Settle, Release
 * cancels it or Abandon drops it. Resumed code may call back into the request, so the list is
 * moved out and the status set before a waiter is completed.
 */
#include "platform/assets/asset_request.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Platform {

AssetRequest::~AssetRequest() = default;

Task<void> AssetRequest::Ended() {
    CompletionSource<void> source;
    Task<void> task = source.task();
    // The outcome is tested before released_, so a request released after it ended still reports
    // success or failure, not cancellation.
    if (status_ == AssetStatus::Succeeded) {
        source.TrySetResult();
    } else if (status_ == AssetStatus::Failed) {
        source.TrySetException(std::make_exception_ptr(AssetLoadError(error_)));
    } else if (released_) {
        source.TrySetCanceled();
    } else {
        waiters_.push_back(std::move(source));
    }
    return task;
}

void AssetRequest::SetProgress(float fraction) {
    if (!ended()) {
        // Progress cannot move back: a report of 0.4 after 0.6 leaves 0.6, and 1.7 counts as 1.
        percent_ = std::max(percent_, std::clamp(fraction, 0.0f, 1.0f));
    }
}

void AssetRequest::Succeed(Ref<Object> result) {
    if (ended() || released_) {
        return;
    }
    status_ = AssetStatus::Succeeded;
    percent_ = 1;
    result_ = result;
    Settle();
}

void AssetRequest::Fail(std::string message) {
    if (ended() || released_) {
        return;
    }
    status_ = AssetStatus::Failed;
    percent_ = 1;
    error_ = std::move(message);
    Settle();
}

void AssetRequest::Settle() {
    // The status is final by now, so Release leaves waiters_ alone and the loop below still
    // delivers the outcome; result_ is already empty when the waiters resume.
    if (autoRelease_) {
        Release();
    }
    // Resuming a waiter may release or drop this request: work on a moved-out list.
    std::vector<CompletionSource<void>> waiters = std::move(waiters_);
    waiters_.clear();
    std::exception_ptr failure;
    if (status_ == AssetStatus::Failed) {
        failure = std::make_exception_ptr(AssetLoadError(error_));
    }
    for (CompletionSource<void>& waiter : waiters) {
        if (failure) {
            waiter.TrySetException(failure);
        } else {
            waiter.TrySetResult();
        }
    }
}

void AssetRequest::Abandon(std::string message) {
    if (ended()) {
        return;
    }
    std::vector<CompletionSource<void>> waiters = std::move(waiters_);
    waiters_.clear();
    status_ = AssetStatus::Failed;
    percent_ = 1;
    error_ = std::move(message);
}

void AssetRequest::Release() {
    if (released_) {
        return;
    }
    released_ = true;
    result_ = nullptr;
    // Held in a local and run last, so the call does not depend on the member once waiters have
    // run.
    std::function<void()> releaser = std::move(releaser_);
    releaser_ = nullptr;
    if (!ended()) {
        status_ = AssetStatus::None;
        std::vector<CompletionSource<void>> waiters = std::move(waiters_);
        waiters_.clear();
        for (CompletionSource<void>& waiter : waiters) {
            waiter.TrySetCanceled();
        }
    }
    if (releaser) {
        releaser();
    }
}

}  // namespace Platform
