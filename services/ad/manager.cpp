/*
 * Passes the app identity and privacy choices to the connected ad SDK and owns the lazily made
 * rewarded-video object. Both privacy methods build a fresh configuration and submit it whole, so
 * neither reads or extends what the other set.
 */
#include "services/ad/manager.h"

#include "services/connection/sdk_connection.h"
#include "services/settings/service_settings.h"
#include "services/system/system_utils.h"

namespace Sdk::Ad {

RewardAd& Manager::rewardAd() {
    if (!rewardAd_) {
        rewardAd_ = std::make_unique<RewardAd>();
    }
    return *rewardAd_;
}

void Manager::setupMediationSdk() {
    // Fetched before the SDK is touched, so missing settings end the call with nothing set up.
    const ServiceSettings& settings = ServiceSettings::Require("Manager.setupMediationSdk");
    Platform::External::AdUserConfig config;
    config.enableLog = true;
    Connected().ads->Setup(settings.adAppId, "qv", config);
}

void Manager::setPrivacyConfig() {
    Platform::External::AdPrivacyConfig config;
    config.limitPersonalAds = false;
    config.canUseLocation = false;
    config.longitude = 0.5;
    config.latitude = 0.5;
    config.isMinor = false;
    config.limitProgrammaticAds = false;
    config.limitCaid = false;
    config.canUsePhoneState = false;
    config.canUseWifiState = true;
    config.canWriteExternalStorage = true;
    config.canReadAppList = false;
    // A JSON array held as text; the raw string spares escaping its quotes.
    config.appList = R"(["vendra","qv"])";
    config.devImei = "imei value";
    config.devImeis = R"(["imei1","imei2"])";
    config.canUseOaid = false;
    config.devOaid = "oaid value";
    config.canUseAndroidId = false;
    config.androidId = "android id value";
    config.canUseMacAddress = false;
    config.macAddress = "mac address value";
    Connected().ads->SetPrivacyConfig(std::move(config));
}

void Manager::setPrivacyConfig2() {
    // Fields not assigned below keep the defaults of the config type, not the values from
    // setPrivacyConfig.
    Platform::External::AdPrivacyConfig config;
    config.devImei = SystemUtils::deviceId();
    config.canUseOaid = true;
    config.devOaid = SystemUtils::deviceId();
    Connected().ads->SetPrivacyConfig(std::move(config));
}

}  // namespace Sdk::Ad
