#include "services/ad/manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/services_test.h"
#include "services/system/system_utils.h"

namespace ServicesTest {
namespace {

using Platform::External::AdPrivacyConfig;
using ManagerTest = ServicesTest;

TEST_F(ManagerTest, SetupUsesTheAccountOfTheSettingsTheAppNameAndTheSdksLog) {
    Sdk::Ad::Manager::setupMediationSdk();
    ASSERT_EQ(standIns.ads->setups.size(), 1u);
    // The account comes from the fixture's settings; the name and the log switch are not set by
    // the test.
    EXPECT_EQ(standIns.ads->setups[0].appId, "ad-app-7");
    EXPECT_EQ(standIns.ads->setups[0].appName, "qv");
    EXPECT_TRUE(standIns.ads->setups[0].config.enableLog);
}

TEST_F(ManagerTest, SetupWithoutServiceSettingsSaysWhatIsMissing) {
    // Destroying the settings object leaves no current one, so the setup throws before it reaches
    // the SDK and nothing is recorded.
    settings.reset();
    EXPECT_THROW(Sdk::Ad::Manager::setupMediationSdk(), std::logic_error);
    EXPECT_TRUE(standIns.ads->setups.empty());
}

TEST_F(ManagerTest, TheFixedPrivacyConfigurationSetsAllTwentyValues) {
    Sdk::Ad::Manager::setPrivacyConfig();
    ASSERT_EQ(standIns.ads->privacyConfigs.size(), 1u);
    // Starts from the defaults and then assigns all twenty fields, so the comparison does not lean
    // on any default.
    AdPrivacyConfig expected;
    expected.limitPersonalAds = false;
    expected.canUseLocation = false;
    expected.longitude = 0.5;
    expected.latitude = 0.5;
    expected.isMinor = false;
    expected.limitProgrammaticAds = false;
    expected.limitCaid = false;
    expected.canUsePhoneState = false;
    expected.canUseWifiState = true;
    expected.canWriteExternalStorage = true;
    expected.canReadAppList = false;
    expected.appList = "[\"vendra\",\"qv\"]";
    expected.devImei = "imei value";
    expected.devImeis = "[\"imei1\",\"imei2\"]";
    expected.canUseOaid = false;
    expected.devOaid = "oaid value";
    expected.canUseAndroidId = false;
    expected.androidId = "android id value";
    expected.canUseMacAddress = false;
    expected.macAddress = "mac address value";
    EXPECT_EQ(standIns.ads->privacyConfigs[0], expected);
}

TEST_F(ManagerTest, TheDeviceIdentifierConfigurationReadsTheIdentifierTwice) {
    standIns.plugins->DefineClass("com.qv.sdk.OAIDHelper", {{"getDeviceId", "device-42"}});
    Sdk::SystemUtils::Init_Android();
    Sdk::Ad::Manager::setPrivacyConfig2();
    // Just three fields are assigned. The others keep their defaults, and the comparison fails if
    // the manager sets one of them.
    AdPrivacyConfig expected;
    expected.devImei = "device-42";
    expected.canUseOaid = true;
    expected.devOaid = "device-42";
    ASSERT_EQ(standIns.ads->privacyConfigs.size(), 1u);
    EXPECT_EQ(standIns.ads->privacyConfigs[0], expected);
    // The identifier is not kept between reads: one call fills devImei and another devOaid, which
    // makes two.
    EXPECT_EQ(standIns.plugins->log->Count("com.qv.sdk.OAIDHelper.getDeviceId"), 2u);
}

TEST_F(ManagerTest, WithoutADeviceIdentifierItsValuesAreLeftToTheSdk) {
    // Without an identifier devImei and devOaid stay at their defaults, but canUseOaid is still
    // switched on.
    Sdk::Ad::Manager::setPrivacyConfig2();  // before Init_Android
    AdPrivacyConfig expected;
    expected.canUseOaid = true;
    ASSERT_EQ(standIns.ads->privacyConfigs.size(), 1u);
    EXPECT_EQ(standIns.ads->privacyConfigs[0], expected);
}

TEST_F(ManagerTest, TheRewardAdIsOneInstanceUntilTheServicesAreConnectedAgain) {
    Sdk::Ad::RewardAd* first = &Sdk::Ad::Manager::rewardAd();
    EXPECT_EQ(&Sdk::Ad::Manager::rewardAd(), first);
    // The flag marks the old object. After the new Connect it is read back in place of comparing
    // addresses, because first no longer points to a living object and a new one could get the
    // same address.
    first->rewardVideoAdLoadSuccess = true;
    Sdk::Connect(standIns.set());
    EXPECT_FALSE(Sdk::Ad::Manager::rewardAd().rewardVideoAdLoadSuccess);
}

}  // namespace
}  // namespace ServicesTest
