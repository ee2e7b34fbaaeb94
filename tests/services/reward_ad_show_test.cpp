#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/tasks/task.h"
#include "services/ad/reward_ad.h"
#include "services/services_test.h"

namespace ServicesTest {
namespace {

using Platform::Task;
using Platform::External::RewardVideoInteractionListener;
using RewardAdShowTest = ServicesTest;

TEST_F(RewardAdShowTest, EachOutcomeOfTheSdkGivesItsResult) {
    struct Case {
        const char* what;
        // A generic lambda fits this type whatever arguments its notification needs, so one table
        // can hold them all.
        std::function<void(RewardVideoInteractionListener&)> notify;
        const char* outcome;
    };
    // Skipping, closing and an empty waterfall come without a code from the SDK, and give -2, -3
    // and -1. The other failures keep the SDK's own code, as 7 and "busy" become "7|busy".
    const Case cases[] = {
        {"played to the end", [](auto& l) { l.OnVideoPlayedToEnd(); }, "result 0"},
        {"skipped", [](auto& l) { l.OnVideoSkipped(); }, "failed: -2|skip"},
        {"closed", [](auto& l) { l.OnAdClosed(); }, "failed: -3|close"},
        {"show failed", [](auto& l) { l.OnAdShowFailed(7, "busy"); }, "failed: 7|busy"},
        {"video error", [](auto& l) { l.OnVideoError(3, "timeout"); }, "failed: 3|timeout"},
        {"render failed", [](auto& l) { l.OnViewRenderFailed(40, "no view"); },
         "failed: 40|no view"},
        {"empty waterfall", [](auto& l) { l.OnWaterfallEmpty("nobody"); }, "failed: -1|nobody"},
        {"shown, clicked, rewarded: still pending",
         [](auto& l) {
             l.OnAdShown();
             l.OnBarClicked();
             l.OnRewardVerified(true);
             l.OnRewardVerifiedInfo(true, {"gold", 5, 0});
         },
         "pending"},
    };
    for (const Case& c : cases) {
        // A show uses up the cached video, so each round needs a load of its own.
        LoadCached();
        Task<int> show = ad().ShowRewardAd();
        // The recorded shows pile up over the rounds, so the last one belongs to this case.
        c.notify(*standIns.ads->shows.back());
        EXPECT_EQ(Outcome(show), c.outcome) << c.what;
        // The flag is down even in the pending case, because the show itself cleared it.
        EXPECT_FALSE(ad().rewardVideoAdLoadSuccess) << c.what;
        standIns.ads->shows.back()->OnVideoPlayedToEnd();  // settles the pending case
    }
}

TEST_F(RewardAdShowTest, ShowingWithoutACachedVideoFails) {
    // The refusal comes back as a failed task along with a log line, and the SDK is not called.
    Task<int> show = ad().ShowRewardAd();
    EXPECT_EQ(Outcome(show), "failed: Ad isn't loaded");
    EXPECT_EQ(log.Texts(Platform::LogLevel::Info),
              (std::vector<std::string>{"[RewardAd] 请先加载广告或等广告加载完成"}));
    EXPECT_EQ(standIns.ads->log.Count("ShowRewardVideo"), 0u);
}

TEST_F(RewardAdShowTest, ACachedVideoIsShownOnce) {
    LoadCached();
    Task<int> first = ad().ShowRewardAd();
    // The first show has already taken the flag down, so this call is refused before it could
    // cancel the show on screen.
    Task<int> second = ad().ShowRewardAd();
    EXPECT_EQ(Outcome(second), "failed: Ad isn't loaded");
    EXPECT_EQ(Outcome(first), "pending");
    EXPECT_EQ(standIns.ads->shows.size(), 1u);
}

TEST_F(RewardAdShowTest, TheFirstOutcomeSettlesTheShow) {
    LoadCached();
    Task<int> skipped = ad().ShowRewardAd();
    // The SDK may report a close after a skip. The skip came first, so the result stays -2 and
    // becomes neither -3 nor 0.
    ShowListener(0).OnVideoSkipped();
    ShowListener(0).OnAdClosed();
    ShowListener(0).OnVideoPlayedToEnd();
    EXPECT_EQ(Outcome(skipped), "failed: -2|skip");

    LoadCached();
    Task<int> watched = ad().ShowRewardAd();
    // Listener 1 belongs to this second show. The close that follows the end of the video must not
    // turn the 0 into a failure.
    ShowListener(1).OnVideoPlayedToEnd();
    ShowListener(1).OnAdClosed();
    EXPECT_EQ(Outcome(watched), "result 0");
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
}

TEST_F(RewardAdShowTest, ANewerShowCancelsTheEarlierAndItsListenerNoLongerCounts) {
    LoadCached();
    Task<int> first = ad().ShowRewardAd();
    LoadCached("unit-2");  // a load may run while a video is shown
    Task<int> second = ad().ShowRewardAd();
    // Canceled by the second ShowRewardAd; loading unit-2 alone leaves a running show as it is.
    EXPECT_EQ(Outcome(first), "canceled");
    // Had the old listener still counted, the second show would end here with 0 without having
    // been watched.
    ShowListener(0).OnVideoPlayedToEnd();
    ShowListener(0).OnAdClosed();
    EXPECT_EQ(Outcome(second), "pending");
    ShowListener(1).OnVideoSkipped();
    EXPECT_EQ(Outcome(second), "failed: -2|skip");
}

TEST_F(RewardAdShowTest, AVideoCachedDuringAShowStaysLoadedThroughTheOldShowsClose) {
    LoadCached();
    Task<int> first = ad().ShowRewardAd();
    LoadCached("unit-2");
    Task<int> second = ad().ShowRewardAd();
    // Raises the flag again while the second show is running, which gives the two closes below
    // something to clear.
    LoadCached("unit-3");
    ShowListener(0).OnAdClosed();  // the replaced show's close
    EXPECT_TRUE(ad().rewardVideoAdLoadSuccess);
    ShowListener(1).OnAdClosed();  // the current show's close clears it, as always
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
    EXPECT_EQ(Outcome(second), "failed: -3|close");
}

TEST_F(RewardAdShowTest, ListenerCallbacksThatAreNotSetAreSkipped) {
    Sdk::Ad::RewardAd::RewardAdInteractionListener bare;
    // The calls go through the SDK's interface, as the SDK makes them, and reach the callback
    // fields of the derived object. Calling an empty std::function would throw, so a field that is
    // not set has to be tested first.
    RewardVideoInteractionListener& sdkSide = bare;
    sdkSide.OnViewRenderFailed(1, "render");
    sdkSide.OnWaterfallEmpty("empty");
    sdkSide.OnAdClosed();
    int renders = 0;
    bare.OnRenderFail = [&](int, std::string) { ++renders; };
    sdkSide.OnViewRenderFailed(1, "render");
    // One and not two: the earlier call came before the callback was set and is not made up for.
    EXPECT_EQ(renders, 1);

    Sdk::Ad::RewardAd::RewardLoadCallback load;
    Platform::External::RewardVideoLoadListener& loadSide = load;
    // No expectation is needed here, since an exception from either call would fail the test.
    loadSide.OnVideoCached();
    loadSide.OnLoadFailed(1, "x");
}

}  // namespace
}  // namespace ServicesTest
