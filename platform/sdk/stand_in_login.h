#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/call_log.h"
#include "platform/sdk/store_login.h"
#include "platform/tasks/completion_source.h"

namespace Platform::External {

// A store login and play-time SDK that never touches the network. It records every call
// (tokens as "<redacted>"), keeps the play-time callback so that a test can fire any result,
// and answers token requests from `account`, with `failure`, or not at all (the sources stay
// in `pendingTokens` for a test to complete). Main thread only.
class StandInLogin : public StoreLoginSdk {
  public:
    void InitPlayTime(PlayTimeConfig config, PlayTimeCallback callback) override;
    void InitLogin(std::string clientId) override;
    Task<AccessToken> Login() override;
    Task<AccessToken> GetAccessToken() override;
    // Reads {"openId": text, "accessToken": text, "expiresAt": number (optional)}.
    AccessToken ParseAccessToken(std::string_view json) override;
    void StartPlayTime(std::string openId) override;
    void EnterGame() override;
    void LeaveGame() override;

    // Sends a play-time result to the callback given to InitPlayTime; false when none was.
    bool FirePlayTime(int code, std::string message);

    CallLog log;
    std::vector<PlayTimeConfig> playTimeConfigs;
    PlayTimeCallback playTimeCallback;
    // The logged-in account: token requests complete with it at once.
    std::optional<AccessToken> account;
    // Without an account: token requests fail at once with this message.
    std::optional<std::string> failure;
    // Token requests that were neither answered nor failed.
    std::vector<CompletionSource<AccessToken>> pendingTokens;

  private:
    Task<AccessToken> Answer();
};

}  // namespace Platform::External
