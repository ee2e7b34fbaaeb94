#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "common/utils/digests.h"
#include "platform/core/log.h"
#include "platform/sdk/stand_ins.h"
#include "platform/tasks/task.h"
#include "services/ad/manager.h"
#include "services/connection/sdk_connection.h"
#include "services/settings/service_settings.h"

namespace ServicesTest {

inline constexpr const char* kSalt = "test-salt-16char";

// How a task ended: "pending", "canceled", "result <value>" or "failed: <message>".
template <class T>
std::string Outcome(const Platform::Task<T>& task) {
    if (!task.IsCompleted()) {
        return "pending";
    }
    if (task.IsCanceled()) {
        return "canceled";
    }
    try {
        if constexpr (std::is_same_v<T, bool>) {
            return std::string("result ") + (task.result() ? "true" : "false");
        } else if constexpr (std::is_arithmetic_v<T>) {
            return "result " + std::to_string(task.result());
        } else {
            task.result();
            return "result";
        }
    } catch (const std::exception& error) {
        return std::string("failed: ") + error.what();
    }
}

// The services connected to fresh stand-ins, with service settings and the signing salt, for
// as long as it lives.
class ConnectedServices {
  public:
    ConnectedServices() {
        settings->adAppId = "ad-app-7";
        settings->defaultUnitId = "unit-default";
        settings->clientID = "client-9";
        Common::Utils::SetSignSalt(kSalt);
        Sdk::Connect(standIns.set());
    }
    ~ConnectedServices() { Common::Utils::ClearSignSalt(); }
    ConnectedServices(const ConnectedServices&) = delete;
    ConnectedServices& operator=(const ConnectedServices&) = delete;

    Sdk::Ad::RewardAd& ad() { return Sdk::Ad::Manager::rewardAd(); }
    static std::string Sign(const std::string& unit) { return Common::Utils::GenMD5(unit + kSalt); }
    // The load listener the SDK got for load number `index`.
    Platform::External::RewardVideoLoadListener& LoadListener(size_t index) {
        return *standIns.ads->loads.at(index).listener;
    }
    Platform::External::RewardVideoInteractionListener& ShowListener(size_t index) {
        return *standIns.ads->shows.at(index);
    }
    // A signed load of `unit` that the SDK has cached.
    void LoadCached(const std::string& unit = "unit-1") {
        Platform::Task<bool> load = ad().LoadRewardAd(unit, "user-1", false, Sign(unit));
        standIns.ads->loads.back().listener->OnVideoCached();
        ASSERT_EQ(Outcome(load), "result true");
    }

    Platform::LogCapture log;
    Platform::External::StandIns standIns;
    std::unique_ptr<Sdk::ServiceSettings> settings = std::make_unique<Sdk::ServiceSettings>();
};

class ServicesTest : public ::testing::Test, public ConnectedServices {};

}  // namespace ServicesTest
