/*
 * Checks the waits DelayFrame, Delay and UnScaledDelay by awaiting them in small coroutines and
 * ticking a world by hand. An Awaiting record notes the result, frame and phase at which the
 * awaiting code resumed, and whether its coroutine frame was destroyed. DelayFrame and Delay run
 * as a routine on a host component: when the host stops, the wait is abandoned and the awaiting
 * code is freed without being resumed. UnScaledDelay runs to its end whatever happens to the host
 * and then reports whether the host still exists.
 */
#include "common/utils/waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"
#include "support/task_probes.h"

namespace Common::Utils {
namespace {

using Platform::Component;
using Platform::FramePhase;
using Platform::Task;
using Platform::World;

using Host = TestSupport::UpdateHost;
using TestSupport::FrameGuard;

// What the code awaiting a wait saw, and whether its frame is gone.
struct Awaiting {
    // Stays empty until the wait has ended, which tells "not resumed" from "resumed with false".
    std::optional<bool> result;
    int64_t frame = 0;
    FramePhase phase = FramePhase::BetweenTicks;
    int framesDestroyed = 0;
};

// The guard lives in the coroutine frame and counts its destruction, whether the code ran to its
// end or was dropped while waiting. world and out are held by reference, so they must outlive the
// task.
Task<void> AwaitWait(World& world, Task<bool> wait, Awaiting& out) {
    FrameGuard guard{&out.framesDestroyed};
    out.result = co_await wait;
    out.frame = world.time().frameCount();
    out.phase = world.phase();
}

// Gameplay's pattern: a task that awaits a hosted wait, then goes on with its work.
Task<void> AwaitDelay(World& world, Component& host, float seconds, Awaiting& out) {
    FrameGuard guard{&out.framesDestroyed};
    // Delay is called inside the coroutine, so its returned task is not kept by the test, as it
    // would be with AwaitWait.
    out.result = co_await Delay(&host, seconds).task;
    out.frame = world.time().frameCount();
    out.phase = world.phase();
}

class WaitsTest : public ::testing::Test {
  protected:
    Host* NewHost(const std::string& name = "host") {
        return world.CreateEntity(name)->AddComponent<Host>();
    }
    // Ticks of 0.25 s of real time.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(0.25f);
        }
    }
    World world;
};

TEST_F(WaitsTest, DelayFrameEndsThisFrameUnlessStartedAtItsEndOrBetweenTicks) {
    enum class From { BetweenTicks, OnUpdate, FrameEnd };
    struct Case {
        const char* name;
        From from;
        int64_t expectedFrame;
    };
    const std::vector<Case> cases = {
        {"between ticks 1 and 2", From::BetweenTicks, 2},
        {"during OnUpdate of tick 1", From::OnUpdate, 1},
        {"during the end of tick 1", From::FrameEnd, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Host* host = world.CreateEntity("host")->AddComponent<Host>();
        Awaiting out;
        Task<void> awaiting;
        // Calling this starts the wait at that very moment, so each case below only decides where
        // in the frame the call happens.
        auto start = [&] { awaiting = AwaitWait(world, DelayFrame(host).task, out); };
        switch (c.from) {
            case From::BetweenTicks:
                // Tick 1 is over before the wait starts, so the first end of frame still to come
                // is that of tick 2.
                world.Tick(0.25f);
                start();
                break;
            case From::OnUpdate:
                host->onUpdate = start;
                break;
            case From::FrameEnd:  // from code resumed by a first DelayFrame, at the end of tick 1
                // The lambda has no captures and takes host and start as parameters. Parameters
                // are copied into the coroutine frame, while captures would vanish with the
                // temporary lambda when it is suspended.
                awaiting = [](Host* host, std::function<void()> start) -> Task<void> {
                    co_await DelayFrame(host).task;
                    start();
                }(host, start);
                break;
        }
        // Runs past the latest expected frame, 2, so a wait that ends a frame late is recorded
        // with a wrong number and not merely left open.
        while (world.time().frameCount() < 3) {
            world.Tick(0.25f);
        }
        EXPECT_EQ(out.result, true);
        EXPECT_EQ(out.frame, c.expectedFrame);
        EXPECT_EQ(out.phase, FramePhase::EndOfFrame);
    }
}

TEST_F(WaitsTest, TwoDelayFramesInOneFrameBothEndAtItsEnd) {
    Host* host = NewHost();
    Awaiting first, second;
    Task<void> a, b;
    host->onUpdate = [&] {
        a = AwaitWait(world, DelayFrame(host).task, first);
        b = AwaitWait(world, DelayFrame(host).task, second);
    };
    // One tick must release both waits; if the second queued behind the first, it would end in
    // frame 2.
    world.Tick(0.25f);
    EXPECT_EQ(first.result, true);
    EXPECT_EQ(second.result, true);
    EXPECT_EQ(first.frame, 1);
    EXPECT_EQ(second.frame, 1);
}

TEST_F(WaitsTest, DelayStandsStillAtTimeScaleZeroUntilTheScaleReturns) {
    Host* host = NewHost();
    Awaiting out;
    Task<void> awaiting = AwaitWait(world, Delay(host, 1).task, out);
    Ticks(2);
    world.time().setTimeScale(0);
    // Twenty ticks are five seconds of real time, but at scale zero none of it counts. The 1 s
    // delay needs four counted ticks: two before the stop and two after it.
    Ticks(20);
    EXPECT_FALSE(out.result);
    world.time().setTimeScale(1);
    Ticks(1);
    EXPECT_FALSE(out.result);
    Ticks(1);
    EXPECT_EQ(out.result, true);
}

TEST_F(WaitsTest, ADelayWhoseHostIsDisabledHalfWayIsAbandonedForGood) {
    Host* host = NewHost();
    Awaiting out;
    Task<void> awaiting = AwaitDelay(world, *host, 1, out);
    Ticks(2);
    host->setEnabled(false);
    Ticks(1);
    EXPECT_EQ(out.framesDestroyed, 1);  // the awaiting code is freed, never resumed
    host->setEnabled(true);
    // The delay had 0.5 s left when the host was disabled. Two more seconds with the host enabled
    // again show that it doesn't pick up where it stopped.
    Ticks(8);
    EXPECT_FALSE(out.result);
    EXPECT_FALSE(awaiting.IsCompleted());
}

TEST_F(WaitsTest, ADelayOnAHostThatIsNotRunningNeverRuns) {
    Platform::LogCapture log;
    Host* host = NewHost();
    host->entity().SetActive(false);
    Awaiting out;
    Task<void> awaiting = AwaitDelay(world, *host, 0.25f, out);
    // No tick has passed yet: on an inactive host the wait is dropped as it starts, and the
    // awaiting code with it.
    EXPECT_EQ(out.framesDestroyed, 1);
    host->entity().SetActive(true);
    Ticks(4);
    EXPECT_FALSE(out.result);

    // Without a host the call still returns a task, but one that doesn't complete, and it logs the
    // reason.
    CoroutineTask none = Delay(nullptr, 1);
    Ticks(8);
    EXPECT_FALSE(none.task.IsCompleted());
    EXPECT_TRUE(log.Contains("Delay: no host component"));
}

TEST_F(WaitsTest, StoppingTheRoutineAbandonsTheWait) {
    Host* host = NewHost();
    Awaiting out;
    CoroutineTask wait = Delay(host, 0.5f);
    Task<void> awaiting = AwaitWait(world, wait.task, out);
    Ticks(1);
    // Delay returns both the routine and the task. Stopping the routine frees the code awaiting
    // the task at once, and the task stays uncompleted.
    wait.co.Stop();
    EXPECT_EQ(out.framesDestroyed, 1);
    Ticks(4);
    EXPECT_FALSE(wait.task.IsCompleted());
}

TEST(WaitTimeTest, DelayRunsOnGameTimeAndUnScaledDelayOnRealTimeInWholeMilliseconds) {
    struct Case {
        const char* name;
        std::function<Task<bool>(Host*)> start;
        float scale;
        int ticksBefore;  // ticks of 0.25 s of real time without completing
    };
    // At half speed a tick adds 0.125 s of game time, so Delay of 1 s needs eight ticks, seven of
    // them without completing. UnScaledDelay ignores the scale: 1 s takes four ticks even at
    // double speed. 0.2509 s is cut to 250 ms, which a single tick covers; with 0.9 ms more it
    // would need a second one.
    const std::vector<Case> cases = {
        {"Delay at full speed", [](Host* h) { return Delay(h, 1).task; }, 1, 3},
        {"Delay at half speed: 2 s of real time", [](Host* h) { return Delay(h, 1).task; }, 0.5f,
         7},
        {"UnScaledDelay of 0.5 s during a hit-stop", [](Host* h) { return UnScaledDelay(h, 0.5f); },
         0, 1},
        {"UnScaledDelay at double speed", [](Host* h) { return UnScaledDelay(h, 1); }, 2, 3},
        {"UnScaledDelay drops a fraction of a millisecond",
         [](Host* h) { return UnScaledDelay(h, 0.2509f); }, 1, 0},
        {"UnScaledDelay of no time: the next frame", [](Host* h) { return UnScaledDelay(h, 0); }, 1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Host* host = world.CreateEntity("host")->AddComponent<Host>();
        world.time().setTimeScale(c.scale);
        Awaiting out;
        Task<void> awaiting = AwaitWait(world, c.start(host), out);
        for (int i = 0; i < c.ticksBefore; ++i) {
            world.Tick(0.25f);
        }
        EXPECT_FALSE(out.result);
        world.Tick(0.25f);
        EXPECT_EQ(out.result, true);
        // These waits resume in the Update phase, whereas DelayFrame resumes at the end of the
        // frame.
        EXPECT_EQ(out.phase, FramePhase::Update);
    }
}

TEST_F(WaitsTest, UnScaledDelayReportsWhetherItsHostStillExists) {
    struct Case {
        const char* name;
        std::function<void(World&, Host*)> during;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"live host", [](World&, Host*) {}, true},
        {"host disabled", [](World&, Host* h) { h->setEnabled(false); }, true},
        {"host entity destroyed at the end of a frame",
         [](World& w, Host* h) { w.Destroy(&h->entity()); }, false},
        {"host destroyed at once", [](World& w, Host* h) { w.DestroyImmediate(h); }, false},
        {"no host", [](World&, Host*) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name selects the null host, so renaming that case would give it a live host and
        // change what it tests.
        Host* host = std::string(c.name) == "no host" ? nullptr : NewHost();
        Awaiting out;
        Task<void> awaiting = AwaitWait(world, UnScaledDelay(host, 0.5f), out);
        // Runs after the wait has started and before its first tick, so the host's state must be
        // looked up at the end of the wait and not at its start.
        c.during(world, host);
        Ticks(1);
        // Even with the host gone the wait takes its full 0.5 s, two ticks, before it reports
        // false.
        EXPECT_FALSE(out.result);
        Ticks(1);
        EXPECT_EQ(out.result, c.expected);
    }
}

TEST_F(WaitsTest, ANegativeUnScaledDelayIsAUsageError) {
    Host* host = NewHost();
    // The exception comes out of the call itself; the returned task need not be awaited to see it.
    EXPECT_THROW(UnScaledDelay(host, -0.001f), std::invalid_argument);
}

}  // namespace
}  // namespace Common::Utils
