#pragma once

#include <memory>

#include "platform/sdk/sdk_set.h"
#include "services/ad/reward_ad.h"
#include "services/connection/sdk_connection.h"

namespace Sdk::Ad {

// The ad-mediation SDK's set-up and privacy configuration, and the one rewarded-video
// wrapper. Main thread only.
class Manager {
  public:
    Manager() = delete;

    // The one RewardAd, made on first use; it lives until the services are connected anew.
    static RewardAd& rewardAd();

    // Sets the SDK up for the ad-mediation account of the service settings, under the app
    // name "qv", with the SDK's logging on. std::logic_error without service settings.
    static void setupMediationSdk();
    // Applies the fixed privacy configuration: no personalised ads, location, phone state,
    // app list or device identifiers; Wi-Fi state and external storage allowed; placeholder
    // identifier texts.
    static void setPrivacyConfig();
    // Applies the device-identifier privacy configuration: IMEI and OAID are
    // SystemUtils.deviceId (left to the SDK when there is none), and OAID may be used.
    static void setPrivacyConfig2();

  private:
    friend void Sdk::Connect(Platform::External::SdkSet sdks);
    static inline std::unique_ptr<RewardAd> rewardAd_;
};

}  // namespace Sdk::Ad
