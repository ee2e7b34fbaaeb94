#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/delegate.h"
#include "platform/sdk/ad_mediation.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"

namespace Sdk::Ad {

// The rewarded video of the ad-mediation SDK as two awaitable operations: a load that ends
// when a video is cached, and a show that ends with 0 when the video was watched to the end
// and fails with a short coded message otherwise. One instance, Manager.rewardAd. At most one
// load and one show are pending; a newer one cancels the older. Notifications that arrive for
// a load or show that has settled or been replaced are ignored. Main thread only.
class RewardAd {
  public:
    // Forwards the SDK's load notifications to the callbacks that are set.
    class RewardLoadCallback : public Platform::External::RewardVideoLoadListener {
      public:
        // The load failed (the SDK's code and message).
        Platform::Function<void(int, std::string)> OnLoadError;
        // The ad loaded; its video is not cached yet.
        Platform::Function<void(Platform::External::RewardVideoAd)> OnLoad;
        // The video is cached.
        Platform::Function<void()> OnCached;

      private:
        void OnLoadFailed(int code, std::string message) override;
        void OnLoaded(Platform::External::RewardVideoAd ad) override;
        void OnVideoCached() override;
    };

    // Forwards the SDK's notifications while a video is shown to the callbacks that are set.
    class RewardAdInteractionListener : public Platform::External::RewardVideoInteractionListener {
      public:
        Platform::Function<void()> OnClose;
        Platform::Function<void()> OnShow;
        Platform::Function<void(int, std::string)> OnShowFailed;
        // The video's bar was clicked.
        Platform::Function<void()> OnClick;
        Platform::Function<void(bool, Platform::External::RewardInfo)> OnRewardInfo;
        Platform::Function<void()> OnSkipped;
        // The video played to its end.
        Platform::Function<void()> OnComplete;
        // A video error (code, message).
        Platform::Function<void(int, std::string)> OnError;
        // The ad's view failed to render (code, message).
        Platform::Function<void(int, std::string)> OnRenderFail;
        // No network of the mediation waterfall filled the request (message).
        Platform::Function<void(std::string)> OnWaterFallFail;
        // The reward was verified.
        Platform::Function<void(bool)> OnReward;

      private:
        void OnAdShown() override;
        void OnAdShowFailed(int code, std::string message) override;
        void OnBarClicked() override;
        void OnAdClosed() override;
        void OnVideoSkipped() override;
        void OnVideoPlayedToEnd() override;
        void OnVideoError(int code, std::string message) override;
        void OnViewRenderFailed(int code, std::string message) override;
        void OnWaterfallEmpty(std::string message) override;
        void OnRewardVerified(bool verified) override;
        void OnRewardVerifiedInfo(bool verified, Platform::External::RewardInfo info) override;
    };

    RewardAd() = default;
    RewardAd(const RewardAd&) = delete;
    RewardAd& operator=(const RewardAd&) = delete;

    // A video has been cached and not shown yet.
    bool rewardVideoAdLoadSuccess = false;

    // A signed load of the ad unit `unitID` for the user `UserId`: true once a video is cached.
    // A `sign` other than Common.Utils.SignMsg(unitID) (lower-case hexadecimal) gives false at
    // once, without calling the SDK or touching a pending load. Fails with "code|message" on
    // an SDK load error, when the SDK cannot build the ad slot, or canceled when a newer load
    // replaces it. `getExpress` is not used.
    Platform::Task<bool> LoadRewardAd(std::string unitID, std::string UserId, bool getExpress,
                                      std::string sign);
    // The same unsigned, for the default ad unit of the service settings.
    Platform::Task<bool> LoadAd(std::string UserId, bool getExpress);
    // Shows the cached video: 0 when it was watched to the end. Fails with "Ad isn't loaded"
    // when no video is cached, "-2|skip" when skipped, "-3|close" when closed first,
    // "code|message" on a show, video or render error, "-1|message" when the mediation
    // waterfall is empty, canceled when a newer show replaces it.
    Platform::Task<int> ShowRewardAd();

  private:
    Platform::Task<bool> Load(std::string codeId, std::string userId);
    // Ends the pending load `request` (if it still is the pending one): with `cached`, or
    // failed with `failure` when that is set.
    void SettleLoad(uint64_t request, bool cached, std::optional<std::string> failure);
    void SettleShow(uint64_t request, std::optional<std::string> failure);
    bool IsCurrentShow(uint64_t request) const { return request == showRequest_; }

    void OnLoadError(uint64_t request, int code, const std::string& message);
    void OnCached(uint64_t request);
    void OnShow(uint64_t request);
    void OnComplete(uint64_t request);
    void OnSkipped(uint64_t request);
    void OnAdClose(uint64_t request);
    void OnShowFailed(uint64_t request, int code, const std::string& message);
    void OnWaterFallFail(uint64_t request, const std::string& message);

    std::optional<Platform::CompletionSource<bool>> loadTcs;
    std::optional<Platform::CompletionSource<int>> showTcs;
    uint64_t loadRequest_ = 0;
    uint64_t showRequest_ = 0;
    // Expires with the instance: the listeners the SDK keeps hold it weakly, so that a
    // notification arriving after the instance is gone touches nothing.
    std::shared_ptr<RewardAd*> self_ = std::make_shared<RewardAd*>(this);
};

}  // namespace Sdk::Ad
