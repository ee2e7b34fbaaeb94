/*
 * Checks the life of the service settings: OnAfterLoad passes the signing salt to the signer and
 * wipes the field, and the current settings object can be found through static access. A salt that
 * is refused is wiped as well, leaves the signer as it was and is not quoted in the error.
 */
#include "services/settings/service_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/utils/digests.h"
#include "services/services_test.h"

namespace ServicesTest {
namespace {

using ServiceSettingsTest = ServicesTest;

TEST_F(ServiceSettingsTest, LoadingHandsTheSaltToTheSignerAndForgetsIt) {
    // The fixture has already set a salt. Clearing it shows that the one used below came from
    // OnAfterLoad.
    Common::Utils::ClearSignSalt();
    settings->signSalt = "0123456789abcdef";
    settings->OnAfterLoad();
    EXPECT_TRUE(settings->signSalt.empty());
    EXPECT_EQ(Common::Utils::SignMsg("unit"), Common::Utils::GenMD5("unit0123456789abcdef"));
}

TEST_F(ServiceSettingsTest, AWrongSaltIsRefusedWithoutQuotingIt) {
    settings->signSalt = "short-secret";
    try {
        // These 12 characters are refused, while the 16 of the test above are accepted.
        settings->OnAfterLoad();
        FAIL() << "a salt of 12 characters was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()).find("short-secret"), std::string::npos);
    }
    EXPECT_TRUE(settings->signSalt.empty());
    // The salt set before stays.
    EXPECT_EQ(Common::Utils::SignMsg("u"), Common::Utils::GenMD5(std::string("u") + kSalt));
}

TEST_F(ServiceSettingsTest, TheLatestSettingsAreTheOnesInUse) {
    EXPECT_EQ(Sdk::ServiceSettings::ins(), settings.get());
    EXPECT_EQ(&Sdk::ServiceSettings::Require("test"), settings.get());
    // Destroying the object also withdraws it as the current one: ins() then gives null, and
    // Require throws.
    settings.reset();
    EXPECT_EQ(Sdk::ServiceSettings::ins(), nullptr);
    EXPECT_THROW(Sdk::ServiceSettings::Require("test"), std::logic_error);
}

}  // namespace
}  // namespace ServicesTest
