/*
 * Tracks the current settings instance for the services and passes the signing salt on after
 * loading. Both constructors make the new object the current one, and Require turns a missing
 * instance into an exception that names the caller.
 */
#include "services/settings/service_settings.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "common/utils/digests.h"

namespace Sdk {

ServiceSettings::ServiceSettings() {
    ins_ = this;
}

// signSalt is not copied, so a copy starts without one even if the source still holds its own.
ServiceSettings::ServiceSettings(const ServiceSettings& other)
    : Platform::Object(other),
      adAppId(other.adAppId),
      defaultUnitId(other.defaultUnitId),
      clientID(other.clientID) {
    ins_ = this;
}

void ServiceSettings::OnAfterLoad() {
    if (signSalt.empty()) {
        return;
    }
    // The field is emptied before the signer is called, so the salt does not stay here even when
    // SetSignSalt throws. The clear() is needed because a moved-from string may still have
    // content.
    std::string salt = std::move(signSalt);
    signSalt.clear();
    Common::Utils::SetSignSalt(std::move(salt));
}

const ServiceSettings& ServiceSettings::Require(const char* user) {
    if (ServiceSettings* settings = ins()) {
        return *settings;
    }
    throw std::logic_error(
        std::string(user) +
        ": no Sdk::ServiceSettings asset is loaded; the content must provide one");
}

}  // namespace Sdk
