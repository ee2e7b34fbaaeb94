#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/markers.h"

namespace Sdk {

// The deployment's settings of the outside services, a settings asset.
class ServiceSettings : public Platform::Object {
  public:
    // Becomes ins().
    ServiceSettings();
    ServiceSettings(const ServiceSettings& other);

    // The most recently created (or loaded) instance; nothing once it is freed.
    static ServiceSettings* ins() { return ins_.get(); }

    // The app id of the ad-mediation account.
    std::string adAppId;
    // The ad unit that RewardAd.LoadAd requests.
    std::string defaultUnitId;
    // The store client id of the game.
    std::string clientID;
    // The salt of rewarded-ad signatures (16 characters). Loading hands it to the signer
    // (Common.Utils) and empties this field, so the asset does not keep it readable.
    std::string signSalt;

    // After loading: applies and forgets a non-empty signSalt; std::invalid_argument (without
    // quoting it) when it is not 16 characters.
    void OnAfterLoad();

    // The loaded settings; std::logic_error naming `user` when none are loaded.
    QUORVEL_HIDDEN static const ServiceSettings& Require(const char* user);

  private:
    static inline Platform::Ref<ServiceSettings> ins_;
};

}  // namespace Sdk
