/*
 * Holds the one process-wide set of SDK bindings that the services reach through Connected().
 * Connect replaces the set and then drops the ad, plugin object and login callbacks left from the
 * previous one.
 */
#include "services/connection/sdk_connection.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "services/ad/manager.h"
#include "services/login/helper.h"
#include "services/system/system_utils.h"

namespace Sdk {
namespace {

std::optional<Platform::External::SdkSet>& Current() {
    static std::optional<Platform::External::SdkSet> current;
    return current;
}

}  // namespace

void Connect(Platform::External::SdkSet sdks) {
    // Checked before anything changes, so a set with a missing binding throws and leaves the
    // earlier connection and its state in place.
    if (!sdks.ads || !sdks.login || !sdks.storage || !sdks.plugins) {
        throw std::invalid_argument("Sdk::Connect: every SDK binding must be given");
    }
    Current() = std::move(sdks);
    Ad::Manager::rewardAd_.reset();
    SystemUtils::oaidHelper.reset();
    Login::Helper::antiCb = nullptr;
    Login::Helper::cbt = nullptr;
}

const Platform::External::SdkSet& Connected() {
    if (!Current()) {
        throw std::logic_error("the outside services are used before Sdk::Connect");
    }
    // The reference points into the static, so a later Connect changes what an already held
    // reference shows.
    return *Current();
}

}  // namespace Sdk
