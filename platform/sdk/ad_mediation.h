#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/sdk_values.h"

namespace Platform::External {

// How the ad-mediation SDK itself behaves.
struct AdUserConfig {
    bool enableLog = false;
};

// Which device identifiers and permissions the ad-mediation SDK may use. An unset value keeps
// the SDK's own default.
struct AdPrivacyConfig {
    std::optional<bool> limitPersonalAds;
    std::optional<bool> canUseLocation;
    std::optional<double> longitude;
    std::optional<double> latitude;
    std::optional<bool> isMinor;
    std::optional<bool> limitProgrammaticAds;
    std::optional<bool> limitCaid;
    std::optional<bool> canUsePhoneState;
    std::optional<bool> canUseWifiState;
    std::optional<bool> canWriteExternalStorage;
    std::optional<bool> canReadAppList;
    // JSON text of an array of package names.
    std::optional<std::string> appList;
    std::optional<std::string> devImei;
    // JSON text of an array of IMEIs.
    std::optional<std::string> devImeis;
    std::optional<bool> canUseOaid;
    std::optional<std::string> devOaid;
    std::optional<bool> canUseAndroidId;
    std::optional<std::string> androidId;
    std::optional<bool> canUseMacAddress;
    std::optional<std::string> macAddress;

    bool operator==(const AdPrivacyConfig&) const = default;
};

// A rewarded-video slot: the ad unit and the user it is requested for.
struct RewardSlot {
    std::string codeId;
    std::string userId;
};

// Receives the outcome of one rewarded-video load. Called on the main thread.
class RewardVideoLoadListener {
  public:
    virtual ~RewardVideoLoadListener() = default;
    // The load failed with the SDK's code and message.
    virtual void OnLoadFailed(int code, std::string message) = 0;
    // The ad is loaded; its video may still be downloading.
    virtual void OnLoaded(RewardVideoAd ad) = 0;
    // The video is cached and can be shown.
    virtual void OnVideoCached() = 0;
};

// Receives what happens while one rewarded video is shown. Called on the main thread.
class RewardVideoInteractionListener {
  public:
    virtual ~RewardVideoInteractionListener() = default;
    virtual void OnAdShown() = 0;
    virtual void OnAdShowFailed(int code, std::string message) = 0;
    virtual void OnBarClicked() = 0;
    virtual void OnAdClosed() = 0;
    virtual void OnVideoSkipped() = 0;
    virtual void OnVideoPlayedToEnd() = 0;
    virtual void OnVideoError(int code, std::string message) = 0;
    virtual void OnViewRenderFailed(int code, std::string message) = 0;
    // No network of the mediation waterfall filled the request.
    virtual void OnWaterfallEmpty(std::string message) = 0;
    virtual void OnRewardVerified(bool verified) = 0;
    virtual void OnRewardVerifiedInfo(bool verified, RewardInfo info) = 0;
};

// An ad-mediation SDK's rewarded video, as the game uses it. A binding of a real SDK
// implements it; main thread only.
class AdMediationSdk {
  public:
    virtual ~AdMediationSdk() = default;

    // Sets the SDK up for the mediation account `appId` under the app name `appName`.
    virtual void Setup(std::string appId, std::string appName, AdUserConfig config) = 0;
    // Applies a privacy configuration; later calls replace earlier ones.
    virtual void SetPrivacyConfig(AdPrivacyConfig config) = 0;
    // A slot for the ad unit `codeId` and the user `userId`, or nothing when the SDK cannot
    // build one.
    virtual std::optional<RewardSlot> BuildRewardSlot(std::string codeId, std::string userId) = 0;
    // Starts loading a rewarded video for `slot`; `listener` hears the outcome. The SDK keeps
    // the listener until it has answered, and may answer late, twice or never.
    virtual void LoadRewardVideo(RewardSlot slot,
                                 std::shared_ptr<RewardVideoLoadListener> listener) = 0;
    // Shows the cached rewarded video; `listener` hears what happens. Kept like a load's.
    virtual void ShowRewardVideo(std::shared_ptr<RewardVideoInteractionListener> listener) = 0;
};

}  // namespace Platform::External
