#include <gtest/gtest.h>

#include <string>

#include "platform/js/wrap/bind_registry.h"
#include "platform/reflect/registry.h"
#include "reflect/services/register.h"
#include "services/login/helper.h"
#include "services/services_test.h"
#include "support/js_test_env.h"
#include "support/lasting_registry.h"

// The outside services as a bundle author reaches them, under `native.Sdk`.
namespace ServicesTest {
namespace {

class ServicesBundleTest : public TestSupport::JsTest, public ConnectedServices {
  protected:
    // gtest calls the most derived SetUp, so the base version has to be called by hand, and before
    // env is used for the binding.
    void SetUp() override {
        JsTest::SetUp();
        Platform::Js::BindRegistry(*env, Types());
    }

    static const Platform::Reflect::Registry& Types() {
        return TestSupport::LastingRegistry<
            &Platform::Reflect::Generated::services::RegisterGeneratedTypes>();
    }

    // The script's completion value is read as a string, which is why scripts run for their
    // effects end with a string literal.
    std::string Run(const std::string& script) { return env->Eval(script, "bundle.js").asString(); }
    // `expression` as a string after a tick, once the promises have settled.
    std::string Read(const std::string& expression) {
        // The tick comes before the evaluation: code after an await or in a then has to run first,
        // or the text would show the state before it. String() lets null and booleans be compared
        // as "null" and "true".
        env->Tick(0);
        return Run("String(" + expression + ")");
    }
};

// Follows one video from the signed request to the close, with the script waiting at two awaits
// while C++ sends the notifications in between.
TEST_F(ServicesBundleTest, ABundleLoadsAndShowsASignedRewardedVideo) {
    Run(R"(
        const { Manager } = native.Sdk.Ad;
        globalThis.ad = Manager.rewardAd;
        globalThis.steps = [];
        (async () => {
            const unit = 'unit-js';
            steps.push('cached ' + await ad.LoadRewardAd(unit, 'user-js', false,
                                                        native.Common.Utils.SignMsg(unit)));
            steps.push('flag ' + ad.rewardVideoAdLoadSuccess);
            steps.push('shown ' + await ad.ShowRewardAd());
            steps.push('flag ' + ad.rewardVideoAdLoadSuccess);
        })();
        ''
    )");
    // The async function runs synchronously up to its first await, so the load is recorded
    // although no promise has settled yet.
    ASSERT_EQ(standIns.ads->loads.size(), 1u);
    EXPECT_EQ(standIns.ads->loads[0].slot.codeId, "unit-js");
    LoadListener(0).OnVideoCached();
    // This Read also moves the script on: after the tick it has passed the first await and called
    // ShowRewardAd, which is why a show is recorded on the next line.
    EXPECT_EQ(Read("steps.join(', ')"), "cached true, flag true");
    ASSERT_EQ(standIns.ads->shows.size(), 1u);
    // Both notifications arrive before the next tick. The first settles the show with 0, and the
    // close after it does not turn that into a failure.
    ShowListener(0).OnVideoPlayedToEnd();
    ShowListener(0).OnAdClosed();
    EXPECT_EQ(Read("steps.join(', ')"), "cached true, flag true, shown 0, flag false");
    // Reading the property again gives the same script object, so a bundle may keep it or fetch it
    // anew.
    EXPECT_EQ(Read("ad === native.Sdk.Ad.Manager.rewardAd"), "true");
}

// A failed task rejects its promise, but a wrong signature is an ordinary false. The second LoadAd
// cancels the first, so one of the four promises ends as a CanceledError.
TEST_F(ServicesBundleTest, FailuresReachTheBundleAsRejections) {
    Run(R"(
        const ad = native.Sdk.Ad.Manager.rewardAd;
        globalThis.seen = [];
        const note = (p) => p.then((v) => seen.push('ok ' + v),
                                   (e) => seen.push(e.name + ' ' + e.message));
        note(ad.ShowRewardAd());
        note(ad.LoadRewardAd('u', 'user', false, 'BAD'));
        note(ad.LoadAd('user', true));
        note(ad.LoadAd('user', true));
        ''
    )");
    // Index 1 is the second LoadAd: the show without a video and the wrongly signed load did not
    // reach the SDK, so they took up no index.
    LoadListener(1).OnLoadFailed(20001, "no fill");
    EXPECT_EQ(Read("seen.join(' / ')"),
              "Error Ad isn't loaded / ok false / CanceledError the task was canceled / "
              "Error 20001|no fill");
    ASSERT_EQ(standIns.ads->loads.size(), 2u);
    EXPECT_EQ(standIns.ads->loads[0].slot.codeId, "unit-default");
}

TEST_F(ServicesBundleTest, TheSetUpLoginAndDeviceOperationsAreReachable) {
    // The plugin class and the login account are prepared before the script runs, since
    // Init_Android and Login use them during it.
    standIns.plugins->DefineClass("com.qv.sdk.OAIDHelper", {{"getDeviceId", "dev-js"}});
    standIns.login->account = Platform::External::AccessToken{"open-js", "tok-js", 0};
    Run(R"(
        const { Manager } = native.Sdk.Ad;
        const { Helper } = native.Sdk.Login;
        const { SystemUtils } = native.Sdk;
        globalThis.seen = [];
        seen.push('id ' + SystemUtils.deviceId);
        SystemUtils.Init_Android();
        seen.push('id ' + SystemUtils.deviceId);
        Manager.setupMediationSdk();
        Manager.setPrivacyConfig();
        Manager.setPrivacyConfig2();
        seen.push('cbt ' + Helper.cbt);
        Helper.antiCb = (code) => seen.push('anti ' + code);
        Helper.Init();
        Helper.Login().then((token) => {
            seen.push('login ' + token.openId);
            Helper.AntiAdd(token.openId);
            Helper.EnterGame();
            Helper.LeaveGame();
        });
        Helper.GetAccessToken().catch((e) => seen.push('token ' + e.message));
        ''
    )");
    // The result is fired before any tick, so "anti 1" comes ahead of the login entry, whose then
    // callback waits for the tick inside Read. A missing identifier and an unset callback both
    // show up as null.
    standIns.login->FirePlayTime(1, "adult");
    EXPECT_EQ(Read("seen.join(', ')"),
              "id null, id dev-js, cbt null, anti 1, login open-js, "
              "token loginsdk_accesstoken is null");
    EXPECT_EQ(standIns.ads->setups.size(), 1u);
    EXPECT_EQ(standIns.ads->privacyConfigs.size(), 2u);
    // The open id went from the login token in the script back through AntiAdd, and reaches the
    // SDK as StartPlayTime.
    EXPECT_EQ(standIns.login->log.LastArgs("StartPlayTime"), (std::vector<std::string>{"open-js"}));
    EXPECT_EQ(standIns.login->log.Count("LeaveGame"), 1u);
}

TEST_F(ServicesBundleTest, TheListenerTypesAreScriptClassesWithCallbackFields) {
    // A function put in a callback field reads back as the same function object, and a field not
    // yet set reads as null, not undefined.
    EXPECT_EQ(Run(R"(
        const { RewardAd } = native.Sdk.Ad;
        const load = new RewardAd.RewardLoadCallback();
        const show = new RewardAd.RewardAdInteractionListener();
        const f = () => {};
        load.OnCached = f;
        show.OnWaterFallFail = f;
        [load.OnCached === f, show.OnWaterFallFail === f, show.OnClose === null,
         typeof native.Sdk.ServiceSettings].join(' ')
    )"),
              "true true true function");
}

}  // namespace
}  // namespace ServicesTest
