#pragma once

#include <string>

#include "platform/core/delegate.h"
#include "platform/sdk/sdk_set.h"
#include "platform/sdk/sdk_values.h"
#include "platform/tasks/task.h"
#include "services/connection/sdk_connection.h"

namespace Sdk::Login {

// The store's login SDK and its minors' play-time service. Helper.Init comes before the other
// calls. Main thread only.
class Helper {
  public:
    Helper() = delete;

    // Receives the code of every play-time result; nothing until the script layer sets it.
    static inline Platform::Function<void(int)> antiCb;
    // Kept for the script layer; nothing in the game calls it.
    static inline Platform::Function<void(int, std::string)> cbt;

    // Starts the play-time service (game id: the client id of the service settings, the
    // store's login, no account switch) and the login SDK for that client id.
    // std::logic_error without service settings.
    static void Init();
    // The login SDK's login: the account's access token, or its failure.
    static Platform::Task<Platform::External::AccessToken> Login();
    // The access token: the login SDK's on Android and iOS; elsewhere the one stored under
    // "loginsdk_accesstoken", failing with "loginsdk_accesstoken is null" when none is.
    static Platform::Task<Platform::External::AccessToken> GetAccessToken();
    // Starts the play-time check for the logged-in account `openId`.
    static void AntiAdd(std::string openId);
    // The player enters or leaves the game (to the play-time service).
    static void EnterGame();
    static void LeaveGame();

  private:
    friend void Sdk::Connect(Platform::External::SdkSet sdks);
    // Logs a play-time result as "code: {0} error Message: {1}" and passes the code to antiCb.
    static void callback(int code, std::string message);
};

}  // namespace Sdk::Login
