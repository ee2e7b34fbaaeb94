/*
 * Passes the ad SDK's load and interaction events on to whichever callbacks the ad's user has set.
 * Each listener method hands its arguments to Forward, which drops the event when the matching
 * callback is empty, so a user sets just the ones it needs. Nothing is stored or queued here: the
 * callback runs inside the listener call, before that call returns.
 */
#include <utility>

#include "services/ad/reward_ad.h"

namespace Sdk::Ad {
namespace {

// Calls `callback` when it is set.
template <class F, class... Args>
void Forward(const F& callback, Args&&... args) {
    // The arguments are used only inside this test. For an unset callback, the std::move at the
    // call site is therefore just a cast, and the string or ad stays in the caller's parameter
    // until that is destroyed.
    if (callback) {
        callback(std::forward<Args>(args)...);
    }
}

}  // namespace

void RewardAd::RewardLoadCallback::OnLoadFailed(int code, std::string message) {
    Forward(OnLoadError, code, std::move(message));
}

void RewardAd::RewardLoadCallback::OnLoaded(Platform::External::RewardVideoAd ad) {
    Forward(OnLoad, std::move(ad));
}

void RewardAd::RewardLoadCallback::OnVideoCached() {
    Forward(OnCached);
}

void RewardAd::RewardAdInteractionListener::OnAdShown() {
    Forward(OnShow);
}

void RewardAd::RewardAdInteractionListener::OnAdShowFailed(int code, std::string message) {
    Forward(OnShowFailed, code, std::move(message));
}

void RewardAd::RewardAdInteractionListener::OnBarClicked() {
    Forward(OnClick);
}

void RewardAd::RewardAdInteractionListener::OnAdClosed() {
    Forward(OnClose);
}

void RewardAd::RewardAdInteractionListener::OnVideoSkipped() {
    Forward(OnSkipped);
}

void RewardAd::RewardAdInteractionListener::OnVideoPlayedToEnd() {
    Forward(OnComplete);
}

void RewardAd::RewardAdInteractionListener::OnVideoError(int code, std::string message) {
    Forward(OnError, code, std::move(message));
}

// The render and waterfall failures are forwarded like the others, only when set: an unset
// callback is nothing to call.
void RewardAd::RewardAdInteractionListener::OnViewRenderFailed(int code, std::string message) {
    Forward(OnRenderFail, code, std::move(message));
}

void RewardAd::RewardAdInteractionListener::OnWaterfallEmpty(std::string message) {
    Forward(OnWaterFallFail, std::move(message));
}

void RewardAd::RewardAdInteractionListener::OnRewardVerified(bool verified) {
    // A false `verified` is passed on as well, so the callback also runs for a refused reward and
    // has to test the flag itself.
    Forward(OnReward, verified);
}

void RewardAd::RewardAdInteractionListener::OnRewardVerifiedInfo(
    bool verified, Platform::External::RewardInfo info) {
    // Independent of OnReward: neither method calls the other, so which callback runs depends on
    // which event the SDK raises.
    Forward(OnRewardInfo, verified, std::move(info));
}

}  // namespace Sdk::Ad
