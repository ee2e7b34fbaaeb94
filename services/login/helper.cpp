/*
 * Passes login and play-time requests to the connected login binding and brings play-time results
 * back to the script layer. Init registers the private callback, which logs a result and hands its
 * code to antiCb. The bindings are fetched anew through Connected() on each request, so Connect
 * has to come first, and Init needs loaded service settings too.
 */
#include "services/login/helper.h"

#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "services/connection/sdk_connection.h"
#include "services/settings/service_settings.h"

namespace Sdk::Login {
namespace {

constexpr const char* kStoredTokenKey = "loginsdk_accesstoken";

bool IsPhone(Platform::External::RuntimeOs os) {
    return os == Platform::External::RuntimeOs::Android || os == Platform::External::RuntimeOs::IOS;
}

}  // namespace

void Helper::Init() {
    // Looked up before the bindings are touched, so missing settings throw with neither service
    // started.
    const std::string& clientID = ServiceSettings::Require("Helper.Init").clientID;
    Platform::External::PlayTimeConfig config;
    config.gameId = clientID;
    config.useStoreLogin = true;
    config.showSwitchAccount = false;
    const Platform::External::SdkSet& sdks = Connected();
    // Moving `config` away leaves clientID intact for InitLogin, because clientID refers to the
    // string in the settings object.
    sdks.login->InitPlayTime(std::move(config), &Helper::callback);
    sdks.login->InitLogin(clientID);
}

Platform::Task<Platform::External::AccessToken> Helper::Login() {
    return Connected().login->Login();
}

Platform::Task<Platform::External::AccessToken> Helper::GetAccessToken() {
    const Platform::External::SdkSet& sdks = Connected();
    if (IsPhone(sdks.os)) {
        co_return co_await sdks.login->GetAccessToken();
    }
    std::optional<std::string> stored = sdks.storage->GetString(kStoredTokenKey);
    // An empty stored string counts as no token, so ParseAccessToken is never given empty text.
    if (!stored || stored->empty()) {
        throw std::runtime_error("loginsdk_accesstoken is null");
    }
    co_return sdks.login->ParseAccessToken(*stored);
}

void Helper::AntiAdd(std::string openId) {
    Connected().login->StartPlayTime(std::move(openId));
}

void Helper::EnterGame() {
    Connected().login->EnterGame();
}

void Helper::LeaveGame() {
    Connected().login->LeaveGame();
}

void Helper::callback(int code, std::string message) {
    Platform::Log::InfoF("code: {0} error Message: {1}", code, message);
    // antiCb is looked up at each result, so one set after Init still gets the later codes. The
    // message goes no further than the log.
    if (antiCb) {
        antiCb(code);
    }
}

}  // namespace Sdk::Login
