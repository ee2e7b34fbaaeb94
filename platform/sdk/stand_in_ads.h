#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/call_log.h"

namespace Platform::External {

// An ad-mediation SDK that never touches the network. It records every call, keeps every
// listener it was given, and answers only when told: a test fires any notification on a
// kept listener (also late, twice or out of order); with `autoAnswer` set it plays a
// well-behaved SDK on the frames that Advance counts. Main thread only.
class StandInAds : public AdMediationSdk {
  public:
    // How a well-behaved SDK answers, in frames counted by Advance.
    struct AutoAnswer {
        // Declared, so that the optional below can be emplaced while this class is still
        // incomplete (clang does not see the defaulted constructor of a nested class there).
        AutoAnswer() {}
        // Loaded and cached this many frames after the load.
        int cacheAfterFrames = 3;
        // Shown on the next frame; played to the end, rewarded and closed this many frames
        // after the show.
        int completeAfterFrames = 3;
        // The network named in the loaded ad.
        std::string network = "stand-in";
    };

    struct SetupCall {
        std::string appId;
        std::string appName;
        AdUserConfig config;
    };
    struct Load {
        RewardSlot slot;
        std::shared_ptr<RewardVideoLoadListener> listener;
    };

    void Setup(std::string appId, std::string appName, AdUserConfig config) override;
    void SetPrivacyConfig(AdPrivacyConfig config) override;
    // Nothing while `failSlotBuilding` is set.
    std::optional<RewardSlot> BuildRewardSlot(std::string codeId, std::string userId) override;
    void LoadRewardVideo(RewardSlot slot,
                         std::shared_ptr<RewardVideoLoadListener> listener) override;
    void ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) override;

    // One frame of the automatic answers: runs those that have come due, in the order they
    // were planned.
    void Advance();

    CallLog log;
    std::vector<SetupCall> setups;
    std::vector<AdPrivacyConfig> privacyConfigs;
    std::vector<Load> loads;
    std::vector<std::shared_ptr<RewardVideoInteractionListener>> shows;
    bool failSlotBuilding = false;
    std::optional<AutoAnswer> autoAnswer;

  private:
    struct Planned {
        int framesLeft;
        std::function<void()> answer;
    };
    void Plan(int frames, std::function<void()> answer);

    std::vector<Planned> planned_;
};

}  // namespace Platform::External
