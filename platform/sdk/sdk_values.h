#pragma once

#include <cstdint>
#include <string>

namespace Platform::External {

// The rewarded video an ad-mediation SDK has loaded for one slot.
struct RewardVideoAd {
    // The ad unit (code id) of the slot it was loaded for.
    std::string codeId;
    // The network of the mediation waterfall that filled the request.
    std::string network;
};

// What a verified reward grants, as the ad-mediation SDK reports it.
struct RewardInfo {
    std::string rewardName;
    int rewardAmount = 0;
    // The SDK's own code of the verification; 0 when it passed.
    int errorCode = 0;
};

// A store account's access token. `accessToken` is a credential: show, log or store it only
// through the store SDK.
struct AccessToken {
    // The account's identifier for this game.
    std::string openId;
    // The bearer credential.
    std::string accessToken;
    // Expiry in seconds since the Unix epoch; 0 when the SDK gave none.
    int64_t expiresAt = 0;
};

}  // namespace Platform::External
