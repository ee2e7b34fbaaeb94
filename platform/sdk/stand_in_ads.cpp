/*
 * Calls are logged first, then their arguments are kept for a test to inspect. With autoAnswer set
 * and a listener given, a load or show also queues closures in planned_. Nothing is answered
 * inside the call itself: Advance counts the closures down and runs those that are due.
 */
#include "platform/sdk/stand_in_ads.h"

#include <utility>

namespace Platform::External {
namespace {

std::string Flag(const std::optional<bool>& value) {
    return value ? (*value ? "true" : "false") : "unset";
}

}  // namespace

void StandInAds::Setup(std::string appId, std::string appName, AdUserConfig config) {
    // Logged before the moves below empty the strings.
    log.Add("Setup", {appId, appName, config.enableLog ? "log" : "no log"});
    setups.push_back({std::move(appId), std::move(appName), config});
}

void StandInAds::SetPrivacyConfig(AdPrivacyConfig config) {
    // Device identifiers stay out of the call log; the configuration itself is kept.
    log.Add("SetPrivacyConfig", {Flag(config.canUseOaid), Flag(config.limitPersonalAds)});
    privacyConfigs.push_back(std::move(config));
}

std::optional<RewardSlot> StandInAds::BuildRewardSlot(std::string codeId, std::string userId) {
    log.Add("BuildRewardSlot", {codeId, userId});
    if (failSlotBuilding) {
        return std::nullopt;
    }
    return RewardSlot{std::move(codeId), std::move(userId)};
}

void StandInAds::LoadRewardVideo(RewardSlot slot,
                                 std::shared_ptr<RewardVideoLoadListener> listener) {
    log.Add("LoadRewardVideo", {slot.codeId, slot.userId});
    loads.push_back({slot, listener});
    if (autoAnswer && listener) {
        RewardVideoAd ad{slot.codeId, autoAnswer->network};
        // The closure holds its own copies of the listener and the ad, so both outlive this call.
        Plan(autoAnswer->cacheAfterFrames, [listener, ad] {
            listener->OnLoaded(ad);
            listener->OnVideoCached();
        });
    }
}

void StandInAds::ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) {
    log.Add("ShowRewardVideo");
    shows.push_back(listener);
    if (autoAnswer && listener) {
        // Planned first, so even a completeAfterFrames of 1 reports the ad as shown before it
        // ends.
        Plan(1, [listener] { listener->OnAdShown(); });
        Plan(autoAnswer->completeAfterFrames, [listener] {
            listener->OnVideoPlayedToEnd();
            listener->OnRewardVerified(true);
            listener->OnRewardVerifiedInfo(true, RewardInfo{"reward", 1, 0});
            listener->OnAdClosed();
        });
    }
}

void StandInAds::Advance() {
    // Due answers leave planned_ before any of them runs, because an answer that loads or shows
    // again appends to planned_ and would invalidate the iterator.
    std::vector<std::function<void()>> due;
    for (auto it = planned_.begin(); it != planned_.end();) {
        // Counts down before testing: 3 runs on the third Advance, while 1, 0 or less run on the
        // next one.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(it->answer));
            it = planned_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::function<void()>& answer : due) {
        answer();  // may plan further answers
    }
}

void StandInAds::Plan(int frames, std::function<void()> answer) {
    planned_.push_back({frames, std::move(answer)});
}

}  // namespace Platform::External
