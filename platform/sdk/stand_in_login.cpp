/*
 * Records each SDK call and produces tokens in two ways. Login and GetAccessToken differ only in
 * the name they log and share Answer, which picks the outcome from the public fields at the moment
 * of the call. ParseAccessToken ignores those fields and reads the token from the given JSON
 * alone.
 */
#include "platform/sdk/stand_in_login.h"

#include <simdjson.h>

#include <stdexcept>
#include <utility>

namespace Platform::External {

void StandInLogin::InitPlayTime(PlayTimeConfig config, PlayTimeCallback callback) {
    log.Add("InitPlayTime", {config.gameId, config.useStoreLogin ? "store login" : "own login",
                             config.showSwitchAccount ? "switch shown" : "switch hidden"});
    // Moved only after the log has read its fields.
    playTimeConfigs.push_back(std::move(config));
    playTimeCallback = std::move(callback);
}

void StandInLogin::InitLogin(std::string clientId) {
    log.Add("InitLogin", {std::move(clientId)});
}

Task<AccessToken> StandInLogin::Login() {
    log.Add("Login");
    return Answer();
}

Task<AccessToken> StandInLogin::GetAccessToken() {
    log.Add("GetAccessToken");
    return Answer();
}

AccessToken StandInLogin::ParseAccessToken(std::string_view json) {
    log.Add("ParseAccessToken", {"<redacted>"});
    simdjson::dom::parser parser;
    // Copies the text into a buffer with the spare bytes at its end that simdjson needs to read
    // past it.
    simdjson::padded_string padded(json);
    simdjson::dom::element root;
    std::string_view openId;
    std::string_view token;
    // Stops at the first error, so text that is not JSON, a root that is not an object and a
    // missing or non-text field all end in the same exception.
    if (parser.parse(padded).get(root) != simdjson::SUCCESS ||
        root["openId"].get(openId) != simdjson::SUCCESS ||
        root["accessToken"].get(token) != simdjson::SUCCESS) {
        throw std::invalid_argument("the stored access token is not a token's JSON text");
    }
    // The views point into the parser's memory, so the texts are copied before it goes away.
    AccessToken parsed{std::string(openId), std::string(token), 0};
    int64_t expiresAt = 0;
    // A missing or non-integer expiry is accepted and leaves 0.
    if (root["expiresAt"].get(expiresAt) == simdjson::SUCCESS) {
        parsed.expiresAt = expiresAt;
    }
    return parsed;
}

void StandInLogin::StartPlayTime(std::string openId) {
    log.Add("StartPlayTime", {std::move(openId)});
}

void StandInLogin::EnterGame() {
    log.Add("EnterGame");
}

void StandInLogin::LeaveGame() {
    log.Add("LeaveGame");
}

bool StandInLogin::FirePlayTime(int code, std::string message) {
    if (!playTimeCallback) {
        return false;
    }
    playTimeCallback(code, std::move(message));
    return true;
}

Task<AccessToken> StandInLogin::Answer() {
    CompletionSource<AccessToken> source;
    Task<AccessToken> task = source.task();
    // An account wins over a failure when both are set.
    if (account) {
        source.TrySetResult(*account);
    } else if (failure) {
        source.TrySetException(std::make_exception_ptr(std::runtime_error(*failure)));
    } else {
        pendingTokens.push_back(source);
    }
    return task;
}

}  // namespace Platform::External
