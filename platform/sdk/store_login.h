#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/sdk/sdk_values.h"
#include "platform/tasks/task.h"

namespace Platform::External {

// The configuration of a store's minors' play-time service.
struct PlayTimeConfig {
    std::string gameId;
    bool useStoreLogin = false;
    bool showSwitchAccount = false;

    bool operator==(const PlayTimeConfig&) const = default;
};

// A store's login and minors' play-time SDK, as the game uses it. A binding of a real SDK
// implements it; main thread only.
class StoreLoginSdk {
  public:
    // Receives each play-time result: the SDK's code and message.
    using PlayTimeCallback = std::function<void(int code, std::string message)>;

    virtual ~StoreLoginSdk() = default;

    // Starts the play-time service; `callback` hears every result from now on.
    virtual void InitPlayTime(PlayTimeConfig config, PlayTimeCallback callback) = 0;
    // Starts the login SDK for the store client `clientId`.
    virtual void InitLogin(std::string clientId) = 0;
    // Logs the player in; the task ends with the account's token or fails with the SDK's
    // message.
    virtual Task<AccessToken> Login() = 0;
    // The token of the logged-in account; fails with the SDK's message.
    virtual Task<AccessToken> GetAccessToken() = 0;
    // A token from the JSON text the SDK stores for it; throws std::invalid_argument, without
    // quoting the text, when it is not one.
    virtual AccessToken ParseAccessToken(std::string_view json) = 0;
    // Starts the play-time check for the account `openId`.
    virtual void StartPlayTime(std::string openId) = 0;
    // The player enters or leaves the game.
    virtual void EnterGame() = 0;
    virtual void LeaveGame() = 0;
};

}  // namespace Platform::External
