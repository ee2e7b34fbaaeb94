/*
 * Drives named delayed calls through a real World and checks in which tick they run. The fixture
 * owns the world and one host component; tests queue callbacks made by Note, advance time with
 * Ticks, then compare the labels gathered in `calls` with the expected list. A label such as
 * fire@4 joins a name to the frame count read when the callback runs, so one comparison covers
 * timing, order and number of runs. Delays count from the moment of the Invoke, so queue before
 * ticking.
 */
#include "platform/tasks/delayed_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"

namespace Platform {
namespace {

class Host : public Component {};

class DelayedCallsTest : public ::testing::Test {
  protected:
    DelayedCallsTest() : host(world.CreateEntity("host")->AddComponent<Host>()) {}

    // Ticks of 0.25 s of real time; records which tick each call ran in.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(0.25f);
        }
    }
    std::function<void()> Note(const std::string& what) {
        return [this, what] {
            calls.push_back(what + "@" + std::to_string(world.time().frameCount()));
        };
    }

    // Declared before `host`, whose initializer creates an entity in it; members are built in
    // declaration order.
    World world;
    Host* host;
    std::vector<std::string> calls;
};

TEST_F(DelayedCallsTest, ACallRunsOnceWhenItsGameTimeHasPassed) {
    // At half speed a tick of 0.25 s adds 0.125 s of game time, so 0.5 s is reached in tick 4; the
    // two ticks after it would show a second run.
    world.time().setTimeScale(0.5f);
    Invoke(*host, "fire", 0.5f, Note("fire"));
    EXPECT_TRUE(IsInvoking(*host, "fire"));
    EXPECT_FALSE(IsInvoking(*host, "other"));
    Ticks(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"fire@4"}));
    EXPECT_FALSE(IsInvoking(*host));
}

TEST_F(DelayedCallsTest, DueCallsRunEarliestFirstAfterRoutines) {
    Invoke(*host, "late", 0.5f, Note("late"));
    Invoke(*host, "early", 0.25f, Note("early"));
    // Due at the same time as `late`, so the order of queuing decides between them.
    Invoke(*host, "same tick", 0.5f, Note("same tick"));
    // The note is a parameter, not a capture, so the coroutine frame keeps its own copy across the
    // wait.
    auto routine = [](std::function<void()> note) -> Routine {
        co_await GameSeconds(0.5);
        note();
    };
    StartRoutine(*host, routine(Note("routine")));
    Ticks(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"early@1", "routine@2", "late@2", "same tick@2"}));
}

TEST_F(DelayedCallsTest, RepeatingCallsKeepTheirIntervalUntilCanceled) {
    // First due at 0.25 s and then 0.5 s apart, which gives ticks 1, 3, 5 and 7; tick 9 would be
    // next but comes after the last cancel.
    InvokeRepeating(*host, "tick", 0.25f, 0.5f, Note("tick"));
    InvokeRepeating(*host, "every frame", 0, 0, Note("frame"));
    Ticks(5);
    CancelInvoke(*host, "every frame");
    EXPECT_FALSE(IsInvoking(*host, "every frame"));
    EXPECT_TRUE(IsInvoking(*host, "tick"));
    Ticks(2);
    CancelInvoke(*host);
    Ticks(4);
    // Earliest due first: the every-frame call is due since the previous tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"frame@1", "tick@1", "frame@2", "frame@3", "tick@3",
                                               "frame@4", "frame@5", "tick@5", "tick@7"}));
    EXPECT_FALSE(IsInvoking(*host));
}

TEST_F(DelayedCallsTest, ACallMayCancelItselfAndCancelingOneNameLeavesTheOthers) {
    int runs = 0;
    InvokeRepeating(*host, "self", 0, 0.25f, [&] {
        // The cancel comes from inside the second run, so no third one may be lined up when the
        // callback returns.
        if (++runs == 2) {
            CancelInvoke(*host, "self");
        }
    });
    Invoke(*host, "kept", 1, Note("kept"));
    Invoke(*host, "dropped", 1, Note("dropped"));
    CancelInvoke(*host, "dropped");
    Ticks(6);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept@4"}));
}

TEST_F(DelayedCallsTest, CallsKeepRunningWhileTheHostIsDisabledOrInactive) {
    InvokeRepeating(*host, "tick", 0, 0.25f, Note("tick"));
    host->setEnabled(false);
    Ticks(1);
    host->setEnabled(true);
    host->entity().SetActive(false);
    Ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick@1", "tick@2"}));
}

TEST_F(DelayedCallsTest, CallsDieWithTheirComponent) {
    Host* other = host->entity().AddComponent<Host>();
    Invoke(*host, "gone", 0.25f, Note("gone"));
    Invoke(*other, "stays", 0.25f, Note("stays"));
    // Both components sit on one entity, so this shows that a call belongs to its component, not
    // to the entity.
    world.DestroyImmediate(host);
    Ticks(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"stays@1"}));

    Invoke(*other, "deferred", 0.25f, Note("deferred"));
    Destroy(&other->entity());  // the call is due in the tick that destroys it, before step 8
    Invoke(*world.CreateEntity("b")->AddComponent<Host>(), "next", 0.5f, Note("next"));
    Ticks(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"stays@1", "deferred@3", "next@4"}));
}

TEST_F(DelayedCallsTest, AThrowingCallIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    // Queued first with the same due time, so it throws before `good` gets its turn.
    Invoke(*host, "bad", 0, [] { throw std::runtime_error("call failed"); });
    Invoke(*host, "good", 0, Note("good"));
    Ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"good@1"}));
    EXPECT_TRUE(log.Contains("Invoke(bad) of 'host'"));
    EXPECT_TRUE(log.Contains("call failed"));
}

// Calls far from due are canceled by the hundred (the lost checks of recycled enemies): their
// captures go in the next step, and the calls that stay run on time.
TEST_F(DelayedCallsTest, CanceledCallsReleaseTheirCapturesAtOnceAndLeaveTheOthersOnTime) {
    // Each stored copy of the lambda below holds a reference, so the use count tells whether
    // canceled functions still exist.
    auto capture = std::make_shared<int>(0);
    for (int i = 0; i < 200; ++i) {
        Host* other = world.CreateEntity("other")->AddComponent<Host>();
        InvokeRepeating(*other, "check", 100, 1, [capture] { ++*capture; });
        // Hosts 0, 50, 100 and 150 keep a second call, which canceling `check` by name must leave
        // alone.
        if (i % 50 == 0) {
            Invoke(*other, "kept", 0.5f, Note("kept " + std::to_string(i)));
        }
        CancelInvoke(*other, "check");
        EXPECT_FALSE(IsInvoking(*other, "check"));
        EXPECT_EQ(IsInvoking(*other), i % 50 == 0);
    }
    // Its second run is due at 0.5 s like the kept calls, and comes after them in tick 2.
    InvokeRepeating(*host, "tick", 0.25f, 0.25f, Note("tick"));
    Ticks(1);
    EXPECT_EQ(capture.use_count(), 1) << "the canceled calls' functions are gone";
    Ticks(1);
    EXPECT_EQ(*capture, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"tick@1", "kept 0@2", "kept 50@2", "kept 100@2",
                                               "kept 150@2", "tick@2"}));
}

}  // namespace
}  // namespace Platform
