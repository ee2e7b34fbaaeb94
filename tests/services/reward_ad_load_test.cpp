#include <gtest/gtest.h>

#include <string>

#include "platform/tasks/task.h"
#include "services/ad/manager.h"
#include "services/ad/reward_ad.h"
#include "services/services_test.h"

namespace ServicesTest {
namespace {

using Platform::Task;
using RewardAdLoadTest = ServicesTest;

TEST_F(RewardAdLoadTest, OnlyTheLowerCaseDigestOfUnitAndSaltIsAccepted) {
    struct Case {
        const char* what;
        std::string sign;
        bool loads;
    };
    // For this unit the accepted text is the MD5 of "unit-1test-salt-16char" in lower-case hex.
    std::string good = Sign("unit-1");
    std::string upper = good;
    for (char& c : upper) {
        // toupper is defined for unsigned char values and EOF, so a plain char, which may be
        // negative, is converted first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const Case cases[] = {
        {"lower-case MD5 of unit + salt", good, true},
        {"upper case", upper, false},
        {"empty", "", false},
        {"salt before unit", Common::Utils::GenMD5(std::string(kSalt) + "unit-1"), false},
        {"unit without salt", Common::Utils::GenMD5("unit-1"), false},
    };
    for (const Case& c : cases) {
        Sdk::Connect(standIns.set());
        standIns.ads->log.Clear();
        Task<bool> load = ad().LoadRewardAd("unit-1", "user-1", false, c.sign);
        if (c.loads) {
            EXPECT_EQ(Outcome(load), "pending") << c.what;
            EXPECT_EQ(standIns.ads->log.LastArgs("LoadRewardVideo"),
                      (std::vector<std::string>{"unit-1", "user-1"}));
        } else {
            EXPECT_EQ(Outcome(load), "result false") << c.what;
            // The log is empty, so the refusal comes even before a slot is built.
            EXPECT_TRUE(standIns.ads->log.calls().empty()) << c.what;
        }
    }
}

TEST_F(RewardAdLoadTest, AWrongSignatureLeavesThePendingLoadAlone) {
    Task<bool> pending = ad().LoadRewardAd("unit-1", "user-1", false, Sign("unit-1"));
    // The signature is valid for unit-1 but is sent with unit-2. It is checked before the running
    // load is replaced; otherwise the first task would end as canceled here.
    Task<bool> refused = ad().LoadRewardAd("unit-2", "user-1", false, Sign("unit-1"));
    EXPECT_EQ(Outcome(refused), "result false");
    EXPECT_EQ(standIns.ads->loads.size(), 1u);
    LoadListener(0).OnVideoCached();
    EXPECT_EQ(Outcome(pending), "result true");
}

TEST_F(RewardAdLoadTest, ALoadCompletesOnCachingNotOnLoading) {
    Task<bool> load = ad().LoadAd("user-3", true);
    EXPECT_EQ(standIns.ads->log.LastArgs("BuildRewardSlot"),
              (std::vector<std::string>{"unit-default", "user-3"}));
    // Being loaded is not enough: the task stays pending and the flag stays down until the video
    // is cached and can be shown.
    LoadListener(0).OnLoaded({"unit-default", "net"});
    EXPECT_EQ(Outcome(load), "pending");
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
    LoadListener(0).OnVideoCached();
    EXPECT_EQ(Outcome(load), "result true");
    EXPECT_TRUE(ad().rewardVideoAdLoadSuccess);
}

TEST_F(RewardAdLoadTest, AnSdkLoadErrorFailsWithCodeBarMessage) {
    Task<bool> load = ad().LoadAd("user-1", false);
    // The code and the message are joined by a bar, so 20001 and "no fill" become "20001|no fill".
    LoadListener(0).OnLoadFailed(20001, "no fill");
    EXPECT_EQ(Outcome(load), "failed: 20001|no fill");
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
}

TEST_F(RewardAdLoadTest, ANewerLoadCancelsTheEarlierOne) {
    Task<bool> first = ad().LoadRewardAd("unit-1", "user-1", false, Sign("unit-1"));
    Task<bool> second = ad().LoadRewardAd("unit-1", "user-1", false, Sign("unit-1"));
    // The first task is canceled during the second call, without any notification from the SDK.
    EXPECT_EQ(Outcome(first), "canceled");
    EXPECT_EQ(Outcome(second), "pending");
    LoadListener(1).OnVideoCached();
    EXPECT_EQ(Outcome(second), "result true");
}

TEST_F(RewardAdLoadTest, NotificationsOfAReplacedLoadDoNotSettleTheNewerOne) {
    Task<bool> first = ad().LoadAd("user-1", false);
    Task<bool> second = ad().LoadAd("user-1", false);
    // Listener 0 belongs to the canceled load. Neither its success nor its failure may reach the
    // second task, which waits for listener 1.
    LoadListener(0).OnVideoCached();
    EXPECT_EQ(Outcome(second), "pending");
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
    LoadListener(0).OnLoadFailed(3, "late");
    EXPECT_EQ(Outcome(second), "pending");
    LoadListener(1).OnLoadFailed(4, "own");
    EXPECT_EQ(Outcome(second), "failed: 4|own");
}

TEST_F(RewardAdLoadTest, LateAndDuplicateNotificationsOfASettledLoadAreIgnored) {
    Task<bool> load = ad().LoadAd("user-1", false);
    LoadListener(0).OnVideoCached();
    ASSERT_EQ(Outcome(load), "result true");
    Task<int> show = ad().ShowRewardAd();
    // Showing takes the flag down at once, before the SDK reports anything about the show.
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
    // The SDK repeats itself after the video went on screen: no second video is cached.
    LoadListener(0).OnVideoCached();
    LoadListener(0).OnLoadFailed(1, "late");
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
    EXPECT_EQ(Outcome(show), "pending");

    Task<bool> failed = ad().LoadAd("user-1", false);
    // The same rule the other way round: after a failure, a caching notification of the same load
    // neither changes the result nor raises the flag.
    LoadListener(1).OnLoadFailed(2, "first");
    LoadListener(1).OnVideoCached();
    EXPECT_EQ(Outcome(failed), "failed: 2|first");
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
}

TEST_F(RewardAdLoadTest, ASlotThatCannotBeBuiltFailsTheLoad) {
    standIns.ads->failSlotBuilding = true;
    Task<bool> load = ad().LoadRewardAd("unit-1", "user-1", false, Sign("unit-1"));
    EXPECT_EQ(Outcome(load), "failed: reward ad slot could not be built for unit-1");
    // The load stops before the SDK is asked, so no listener exists for it.
    EXPECT_EQ(standIns.ads->log.Count("LoadRewardVideo"), 0u);
    // The next load is not held up by it.
    standIns.ads->failSlotBuilding = false;
    Task<bool> next = ad().LoadAd("user-1", false);
    // Index 0 is the second attempt, because the failed one recorded no load.
    LoadListener(0).OnVideoCached();
    EXPECT_EQ(Outcome(next), "result true");
}

TEST_F(RewardAdLoadTest, NotificationsAfterTheServicesRestartTouchNothing) {
    Task<bool> load = ad().LoadAd("user-1", false);
    // Kept in a local of its own, so that it can still be called after the services have been
    // connected again.
    auto listener = standIns.ads->loads.at(0).listener;
    Sdk::Connect(standIns.set());  // the RewardAd it belonged to is gone
    listener->OnVideoCached();
    listener->OnLoadFailed(1, "late");
    // ad() gives the new reward ad here, which the old listener must not have marked as loaded.
    EXPECT_FALSE(ad().rewardVideoAdLoadSuccess);
}

TEST_F(RewardAdLoadTest, SigningWithoutASaltFailsTheLoadWithoutCallingTheSdk) {
    Common::Utils::ClearSignSalt();
    // Sign computes the digest itself from the fixture's salt, so the signature is right. The
    // failure comes from the signing inside LoadRewardAd, and it ends up in the task and is not
    // thrown.
    Task<bool> load = ad().LoadRewardAd("unit-1", "user-1", false, Sign("unit-1"));
    EXPECT_EQ(Outcome(load).rfind("failed: SignMsg: no signing salt", 0), 0u) << Outcome(load);
    EXPECT_TRUE(standIns.ads->log.calls().empty());
}

}  // namespace
}  // namespace ServicesTest
