#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks/task.h"
#include "services/login/helper.h"
#include "services/services_test.h"

namespace ServicesTest {
namespace {

using Platform::External::AccessToken;
using Platform::External::RuntimeOs;
using Sdk::Login::Helper;

class LoginHelperTest : public ServicesTest {
  protected:
    // Connects again after the change, so that the services work with the new operating system.
    void RunOn(RuntimeOs os) {
        standIns.os = os;
        Sdk::Connect(standIns.set());
    }
    // Outcome says just "result" for a token, so the two texts are added here. The expiry is left
    // out and has to be checked separately.
    static std::string Describe(const Platform::Task<AccessToken>& task) {
        std::string outcome = Outcome(task);
        if (outcome == "result") {
            outcome += " " + task.result().openId + " " + task.result().accessToken;
        }
        return outcome;
    }
};

TEST_F(LoginHelperTest, InitStartsPlayTimeAndLoginForTheClientOfTheSettings) {
    Helper::Init();
    ASSERT_EQ(standIns.login->playTimeConfigs.size(), 1u);
    // "client-9" is the clientID that the fixture puts into the settings.
    EXPECT_EQ(standIns.login->playTimeConfigs[0],
              (Platform::External::PlayTimeConfig{"client-9", true, false}));
    EXPECT_EQ(standIns.login->log.LastArgs("InitLogin"), (std::vector<std::string>{"client-9"}));
    // The arguments alone would not show the order: play time is set up before the login.
    EXPECT_EQ(standIns.login->log.calls()[0].name, "InitPlayTime");
}

TEST_F(LoginHelperTest, PlayTimeResultsAreLoggedAndTheirCodesPassedOn) {
    Helper::Init();
    standIns.login->FirePlayTime(1030, "time is up");  // before antiCb is set: only logged
    std::vector<int> codes;
    // The lambda holds codes by reference, so no result may be fired through it once this test's
    // locals are gone.
    Helper::antiCb = [&](int code) { codes.push_back(code); };
    standIns.login->FirePlayTime(500, "ok");
    EXPECT_EQ(log.Texts(Platform::LogLevel::Info),
              (std::vector<std::string>{"code: 1030 error Message: time is up",
                                        "code: 500 error Message: ok"}));
    // Two results were fired and both were logged, but 1030 came before the callback was set and
    // is not delivered afterwards.
    EXPECT_EQ(codes, (std::vector<int>{500}));
    EXPECT_FALSE(Helper::cbt);
}

// With nothing stored and with an empty text the task fails with the same message. Either way the
// failure arrives in the task and is not thrown at the caller.
TEST_F(LoginHelperTest, OnTheDesktopTheTokenIsTheStoredOne) {
    Platform::Task<AccessToken> none = Helper::GetAccessToken();
    EXPECT_EQ(Describe(none), "failed: loginsdk_accesstoken is null");
    standIns.storage->values["loginsdk_accesstoken"] = "";
    EXPECT_EQ(Describe(Helper::GetAccessToken()), "failed: loginsdk_accesstoken is null");

    standIns.storage->values["loginsdk_accesstoken"] =
        R"({"openId":"open-5","accessToken":"tok-secret","expiresAt":99})";
    Platform::Task<AccessToken> stored = Helper::GetAccessToken();
    EXPECT_EQ(Describe(stored), "result open-5 tok-secret");
    // Describe does not show the expiry, so the number from the JSON is compared here.
    EXPECT_EQ(stored.result().expiresAt, 99);
    // On the desktop the SDK is not asked at all, even when the storage has no token.
    EXPECT_EQ(standIns.login->log.Count("GetAccessToken"), 0u);
    EXPECT_EQ(standIns.storage->log.LastArgs("GetString"),
              (std::vector<std::string>{"loginsdk_accesstoken"}));
}

TEST_F(LoginHelperTest, AStoredTextThatIsNoTokenFailsWithoutQuotingIt) {
    standIns.storage->values["loginsdk_accesstoken"] = "tok-secret-garbage";
    std::string outcome = Describe(Helper::GetAccessToken());
    // The check is for a prefix, so the rest of the parser's message may vary as long as it does
    // not repeat the stored text.
    EXPECT_EQ(outcome.rfind("failed: ", 0), 0u);
    EXPECT_EQ(outcome.find("tok-secret"), std::string::npos) << outcome;
}

TEST_F(LoginHelperTest, OnPhonesTheTokenIsTheSdksOwn) {
    for (RuntimeOs os : {RuntimeOs::Android, RuntimeOs::IOS}) {
        RunOn(os);
        // A stored token is planted on purpose: if the phone path read the storage, the task would
        // end with "x y" and not stay pending.
        standIns.storage->values["loginsdk_accesstoken"] = R"({"openId":"x","accessToken":"y"})";
        Platform::Task<AccessToken> pending = Helper::GetAccessToken();
        EXPECT_EQ(Describe(pending), "pending");
        standIns.login->pendingTokens.back().TrySetResult(AccessToken{"open-1", "tok-1", 0});
        EXPECT_EQ(Describe(pending), "result open-1 tok-1");

        standIns.login->failure = "network down";
        EXPECT_EQ(Describe(Helper::GetAccessToken()), "failed: network down");
        // Cleared for the next round of the loop, whose first request has to stay pending and not
        // fail at once.
        standIns.login->failure.reset();
    }
}

TEST_F(LoginHelperTest, LoginAndThePlayTimeCallsGoStraightToTheSdk) {
    standIns.login->account = AccessToken{"open-2", "tok-2", 0};
    EXPECT_EQ(Describe(Helper::Login()), "result open-2 tok-2");
    Helper::AntiAdd("open-2");
    Helper::EnterGame();
    Helper::LeaveGame();
    std::vector<std::string> names;
    for (const auto& call : standIns.login->log.calls()) {
        names.push_back(call.name);
    }
    // Comparing the full list of names shows that the helper adds no call of its own between these
    // four.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Login", "StartPlayTime", "EnterGame", "LeaveGame"}));
    EXPECT_EQ(standIns.login->log.LastArgs("StartPlayTime"), (std::vector<std::string>{"open-2"}));
    EXPECT_FALSE(log.Contains("tok-2"));
}

}  // namespace
}  // namespace ServicesTest
