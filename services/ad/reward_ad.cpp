/*
 * Turns the ad SDK's listener notifications into tasks that callers can await. Starting a load or
 * show cancels the pending one of that kind, numbers the new request and gives the SDK a listener
 * whose handlers carry that number. A notification then settles the task only while its number is
 * current and the task is still pending, so the first outcome wins. The two kinds have separate
 * counters and meet in one flag, raised when a video is cached and required before a show.
 */
#include "services/ad/reward_ad.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "common/utils/digests.h"
#include "platform/core/log.h"
#include "services/connection/sdk_connection.h"
#include "services/settings/service_settings.h"

namespace Sdk::Ad {
namespace {

constexpr const char* kLogPrefix = "[RewardAd] ";

std::string Coded(int code, const std::string& message) {
    return std::to_string(code) + "|" + message;
}

// A handler of the RewardAd behind `self` bound to one request: does nothing once the
// RewardAd is gone.
template <class... Args>
auto Bound(const std::shared_ptr<RewardAd*>& self, uint64_t request,
           void (RewardAd::*handler)(uint64_t, Args...)) {
    // Arguments are taken by value as decayed types, so a handler's const std::string& becomes a
    // std::string the lambda owns during the call.
    return [weak = std::weak_ptr<RewardAd*>(self), request, handler](std::decay_t<Args>... args) {
        // The shared cell holds only a pointer, so locking it does not extend the life of the
        // RewardAd itself.
        if (std::shared_ptr<RewardAd*> live = weak.lock()) {
            ((*live)->*handler)(request, args...);
        }
    };
}

// Cancels the operation pending in `pending`, if any, and starts the next: `request` counts
// it. Its task.
template <class T>
Platform::Task<T> Restart(std::optional<Platform::CompletionSource<T>>& pending,
                          uint64_t& request) {
    if (pending) {
        // Moved out first, because cancelling may run the replaced caller's code, which must not
        // find its old source still pending.
        Platform::CompletionSource<T> replaced = std::move(*pending);
        pending.reset();
        replaced.TrySetCanceled();  // resumes the replaced call, which ends canceled
    }
    // Raised even when nothing was pending, so late notifications of an earlier, settled request
    // no longer match: with 3 settled, the next is 4.
    ++request;
    pending.emplace();
    return pending->task();
}

// Ends the operation pending in `pending` when it is `request` (the `current` one): with
// `value`, or failed with `failure` when that is set. The source leaves `pending` first, so
// that what the completion resumes finds nothing pending.
template <class T>
void Settle(std::optional<Platform::CompletionSource<T>>& pending, uint64_t current,
            uint64_t request, T value, const std::optional<std::string>& failure) {
    if (!pending || request != current) {
        return;  // settled already, or replaced by a newer one
    }
    Platform::CompletionSource<T> settled = std::move(*pending);
    pending.reset();
    if (failure) {
        settled.TrySetException(std::make_exception_ptr(std::runtime_error(*failure)));
    } else {
        settled.TrySetResult(value);
    }
}

}  // namespace

Platform::Task<bool> RewardAd::LoadRewardAd(std::string unitID, std::string UserId, bool getExpress,
                                            std::string sign) {
    (void)getExpress;
    if (Common::Utils::SignMsg(unitID) != sign) {
        co_return false;
    }
    co_return co_await Load(std::move(unitID), std::move(UserId));
}

Platform::Task<bool> RewardAd::LoadAd(std::string UserId, bool getExpress) {
    (void)getExpress;
    std::string unit = ServiceSettings::Require("RewardAd.LoadAd").defaultUnitId;
    co_return co_await Load(std::move(unit), std::move(UserId));
}

Platform::Task<bool> RewardAd::Load(std::string codeId, std::string userId) {
    // Must come before the SDK call: a listener notified during LoadRewardVideo then already finds
    // the source and number to settle.
    Platform::Task<bool> pending = Restart(loadTcs, loadRequest_);
    uint64_t request = loadRequest_;

    Platform::External::AdMediationSdk& sdk = *Connected().ads;
    std::optional<Platform::External::RewardSlot> slot = sdk.BuildRewardSlot(codeId, userId);
    auto listener = std::make_shared<RewardLoadCallback>();
    listener->OnLoadError = Bound(self_, request, &RewardAd::OnLoadError);
    listener->OnLoad = [](Platform::External::RewardVideoAd) {};  // a load ends on caching
    listener->OnCached = Bound(self_, request, &RewardAd::OnCached);
    if (slot) {
        sdk.LoadRewardVideo(std::move(*slot), listener);
    } else {
        // Without a slot the listener is not handed to the SDK, so the load is failed here; the
        // co_await below then throws this text.
        SettleLoad(request, false, "reward ad slot could not be built for " + codeId);
    }
    co_return co_await pending;
}

void RewardAd::SettleLoad(uint64_t request, bool cached, std::optional<std::string> failure) {
    Settle(loadTcs, loadRequest_, request, cached, failure);
}

void RewardAd::OnLoadError(uint64_t request, int code, const std::string& message) {
    SettleLoad(request, false, Coded(code, message));
}

void RewardAd::OnCached(uint64_t request) {
    // Repeats the test made in Settle, because the flag must not be raised by a stale
    // notification.
    if (!loadTcs || request != loadRequest_) {
        return;
    }
    rewardVideoAdLoadSuccess = true;
    SettleLoad(request, true, std::nullopt);
}

Platform::Task<int> RewardAd::ShowRewardAd() {
    // Tested before Restart, so a refused show leaves a pending one running.
    if (!rewardVideoAdLoadSuccess) {
        Platform::Log::Info(std::string(kLogPrefix) + "请先加载广告或等广告加载完成");
        throw std::runtime_error("Ad isn't loaded");
    }
    Platform::Task<int> pending = Restart(showTcs, showRequest_);
    uint64_t request = showRequest_;

    auto listener = std::make_shared<RewardAdInteractionListener>();
    listener->OnComplete = Bound(self_, request, &RewardAd::OnComplete);
    listener->OnSkipped = Bound(self_, request, &RewardAd::OnSkipped);
    listener->OnClose = Bound(self_, request, &RewardAd::OnAdClose);
    listener->OnShowFailed = Bound(self_, request, &RewardAd::OnShowFailed);
    listener->OnError = Bound(self_, request, &RewardAd::OnShowFailed);
    listener->OnRenderFail = Bound(self_, request, &RewardAd::OnShowFailed);
    listener->OnWaterFallFail = Bound(self_, request, &RewardAd::OnWaterFallFail);
    listener->OnShow = Bound(self_, request, &RewardAd::OnShow);
    listener->OnClick = [] {};
    // Reward notifications do not settle the show; the result rests on completion, skip, close or
    // failure.
    listener->OnReward = [](bool) {};
    listener->OnRewardInfo = [](bool, Platform::External::RewardInfo) {};
    Connected().ads->ShowRewardVideo(listener);
    rewardVideoAdLoadSuccess = false;  // a cached video is shown once
    co_return co_await pending;
}

void RewardAd::SettleShow(uint64_t request, std::optional<std::string> failure) {
    Settle(showTcs, showRequest_, request, 0, failure);
}

void RewardAd::OnShow(uint64_t request) {
    if (IsCurrentShow(request)) {
        rewardVideoAdLoadSuccess = false;
    }
}

void RewardAd::OnComplete(uint64_t request) {
    SettleShow(request, std::nullopt);
}

void RewardAd::OnSkipped(uint64_t request) {
    SettleShow(request, "-2|skip");
}

void RewardAd::OnAdClose(uint64_t request) {
    // Tests only the number, so it also holds after the show has settled, until a newer one
    // starts.
    if (!IsCurrentShow(request)) {
        return;
    }
    rewardVideoAdLoadSuccess = false;  // also after the show has completed
    // If request 7 has completed, its source is gone, so this close changes nothing and the caller
    // keeps the 0.
    SettleShow(request, "-3|close");
}

void RewardAd::OnShowFailed(uint64_t request, int code, const std::string& message) {
    SettleShow(request, Coded(code, message));
}

void RewardAd::OnWaterFallFail(uint64_t request, const std::string& message) {
    SettleShow(request, Coded(-1, message));
}

}  // namespace Sdk::Ad
