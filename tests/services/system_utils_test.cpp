/*
 * Checks how the device identifier is read from an Android plugin class. Init_Android creates the
 * plugin object, and deviceId asks it anew on each read, giving no value when there is no object
 * or no answer. The identifier may go into a privacy configuration but not into a log.
 */
#include "services/system/system_utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/services_test.h"

namespace ServicesTest {
namespace {

using SystemUtilsTest = ServicesTest;

TEST_F(SystemUtilsTest, TheDeviceIdentifierComesFromThePluginOnEveryRead) {
    standIns.plugins->DefineClass("com.qv.sdk.OAIDHelper", {{"getDeviceId", "device-1"}});
    Sdk::SystemUtils::Init_Android();
    EXPECT_EQ(Sdk::SystemUtils::deviceId(), "device-1");
    EXPECT_EQ(Sdk::SystemUtils::deviceId(), "device-1");
    // The exact call list shows one object made by Init_Android and a separate plugin call for
    // each of the two reads, so nothing is cached.
    EXPECT_EQ(standIns.plugins->log->calls(), (std::vector<Platform::External::SdkCall>{
                                                  {"new com.qv.sdk.OAIDHelper", {}},
                                                  {"com.qv.sdk.OAIDHelper.getDeviceId", {}},
                                                  {"com.qv.sdk.OAIDHelper.getDeviceId", {}}}));
}

TEST_F(SystemUtilsTest, BeforeInitOrWithoutThePluginThereIsNoIdentifier) {
    EXPECT_EQ(Sdk::SystemUtils::deviceId(), std::nullopt);  // before Init_Android
    Sdk::SystemUtils::Init_Android();                       // no such class here
    EXPECT_EQ(Sdk::SystemUtils::deviceId(), std::nullopt);
    // Now the class exists but defines no getDeviceId, so creating it works and the read still
    // gives no value.
    standIns.plugins->DefineClass("com.qv.sdk.OAIDHelper", {});
    Sdk::SystemUtils::Init_Android();  // a plugin that cannot read one
    EXPECT_EQ(Sdk::SystemUtils::deviceId(), std::nullopt);
}

TEST_F(SystemUtilsTest, TheIdentifierIsNeverLogged) {
    standIns.plugins->DefineClass("com.qv.sdk.OAIDHelper", {{"getDeviceId", "device-secret"}});
    Sdk::SystemUtils::Init_Android();
    // This configuration carries the identifier to the ad SDK, which makes it a likely place for a
    // leak.
    Sdk::Ad::Manager::setPrivacyConfig2();
    EXPECT_FALSE(log.Contains("device-secret"));
    for (const Platform::External::SdkCall& call : standIns.ads->log.calls()) {
        for (const std::string& arg : call.args) {
            EXPECT_EQ(arg.find("device-secret"), std::string::npos) << call.name;
        }
    }
}

}  // namespace
}  // namespace ServicesTest
