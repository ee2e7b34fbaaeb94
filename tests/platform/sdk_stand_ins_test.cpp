#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/sdk/stand_ins.h"

namespace Platform::External {
namespace {

// Writes down the notifications it hears, in order.
class Recorder : public RewardVideoLoadListener, public RewardVideoInteractionListener {
  public:
    void OnLoadFailed(int code, std::string message) override {
        heard.push_back("load failed " + std::to_string(code) + " " + message);
    }
    void OnLoaded(RewardVideoAd ad) override { heard.push_back("loaded " + ad.codeId); }
    void OnVideoCached() override { heard.push_back("cached"); }
    void OnAdShown() override { heard.push_back("shown"); }
    void OnAdShowFailed(int, std::string) override { heard.push_back("show failed"); }
    void OnBarClicked() override { heard.push_back("clicked"); }
    void OnAdClosed() override { heard.push_back("closed"); }
    void OnVideoSkipped() override { heard.push_back("skipped"); }
    void OnVideoPlayedToEnd() override { heard.push_back("played to end"); }
    void OnVideoError(int, std::string) override { heard.push_back("video error"); }
    void OnViewRenderFailed(int, std::string) override { heard.push_back("render failed"); }
    void OnWaterfallEmpty(std::string) override { heard.push_back("waterfall empty"); }
    void OnRewardVerified(bool) override { heard.push_back("rewarded"); }
    void OnRewardVerifiedInfo(bool, RewardInfo info) override {
        heard.push_back("reward info " + info.rewardName);
    }

    std::vector<std::string> heard;
};

TEST(SdkStandInsTest, AnsweringAdsPlayAWellBehavedSdkOnTheWorldsFrames) {
    StandIns standIns;
    // Fills autoAnswer with its default settings. Left empty, as in the next test, the ads answer
    // nothing however often they advance.
    standIns.ads->autoAnswer.emplace();
    World world;
    // The lambda keeps its own copy of the ads pointer, so it does not refer to the local
    // standIns.
    world.GetSystem<StandInFrames>().Add([ads = standIns.ads] { ads->Advance(); });
    auto recorder = std::make_shared<Recorder>();

    standIns.ads->LoadRewardVideo({"unit", "user"}, recorder);
    world.Tick(0.02f);
    world.Tick(0.02f);
    // Two frames pass in silence and the third brings both load answers, so the listener is not
    // called from inside LoadRewardVideo.
    EXPECT_TRUE(recorder->heard.empty());
    world.Tick(0.02f);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"loaded unit", "cached"}));

    recorder->heard.clear();
    standIns.ads->ShowRewardVideo(recorder);
    for (int frame = 0; frame < 3; ++frame) {
        world.Tick(0.02f);
    }
    // The fourth entry is the recorder's prefix "reward info " followed by the reward name, which
    // is "reward" here.
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"shown", "played to end", "rewarded",
                                                         "reward info reward", "closed"}));
    EXPECT_EQ(standIns.ads->log.Count("LoadRewardVideo"), 1u);
    EXPECT_EQ(standIns.ads->log.Count("ShowRewardVideo"), 1u);
}

TEST(SdkStandInsTest, QuietAdsKeepTheirListenersAndAnswerNothing) {
    StandIns standIns;
    auto recorder = std::make_shared<Recorder>();
    standIns.ads->LoadRewardVideo({"unit", "user"}, recorder);
    for (int frame = 0; frame < 10; ++frame) {
        standIns.ads->Advance();
    }
    EXPECT_TRUE(recorder->heard.empty());
    ASSERT_EQ(standIns.ads->loads.size(), 1u);
    EXPECT_EQ(standIns.ads->loads[0].listener, recorder);

    standIns.ads->failSlotBuilding = true;
    // A refused slot still goes into the log with its arguments, so a test can check what was
    // asked for even when the call fails.
    EXPECT_FALSE(standIns.ads->BuildRewardSlot("unit", "user"));
    EXPECT_EQ(standIns.ads->log.LastArgs("BuildRewardSlot"),
              (std::vector<std::string>{"unit", "user"}));
}

TEST(SdkStandInsTest, CredentialsStayOutOfTheCallLogs) {
    StandIns standIns;
    standIns.storage->SetString("token", "secret-token");
    EXPECT_EQ(standIns.storage->GetString("token"), "secret-token");
    EXPECT_EQ(standIns.storage->GetString("missing"), std::nullopt);
    AccessToken token =
        standIns.login->ParseAccessToken(R"({"openId":"o","accessToken":"secret-token"})");
    EXPECT_EQ(token.accessToken, "secret-token");
    // This input is the bare secret and not JSON. Parsing it before the logs are scanned means
    // that the scan covers the failing path too.
    EXPECT_THROW(standIns.login->ParseAccessToken("secret-token"), std::invalid_argument);
    for (const CallLog* log : {&standIns.storage->log, &standIns.login->log}) {
        for (const SdkCall& call : log->calls()) {
            for (const std::string& arg : call.args) {
                EXPECT_EQ(arg.find("secret-token"), std::string::npos) << call.name;
            }
        }
    }
}

}  // namespace
}  // namespace Platform::External
