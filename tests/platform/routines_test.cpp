/*
 * Checks in which tick and phase coroutine routines resume, and when they are stopped and their
 * frames freed. A test starts a coroutine on a host component with StartRoutine, drives the world
 * with Tick, and then compares what the coroutine left behind through references: stamps, flags
 * and a count of destroyed frames. The table tests build a new world for each case, so frame
 * numbers start over and read as ticks since the start.
 */
#include "platform/tasks/routines.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/scheduler.h"
#include "support/task_probes.h"

namespace Platform {
namespace {

using Host = TestSupport::UpdateHost;
using TestSupport::FrameGuard;

// When a routine resumed: the tick and its phase.
struct Stamp {
    int64_t frame;
    FramePhase phase;
    bool operator==(const Stamp&) const = default;
};

// gtest finds this through the namespace of Stamp, so it has to stay beside it; without it a
// failed comparison would print raw bytes.
void PrintTo(const Stamp& s, std::ostream* os) {
    *os << "{frame " << s.frame << ", phase " << static_cast<int>(s.phase) << "}";
}

Stamp Now(World& world) {
    return {world.time().frameCount(), world.phase()};
}

// Optionally waits `leadIn` first, so that `wait` is awaited inside that phase.
Routine Probe(World& world, std::optional<RoutineWait> leadIn, RoutineWait wait,
              std::vector<Stamp>& stamps) {
    // The waits are parameters by value and live in the coroutine frame. World and stamps are
    // references, which the caller keeps alive for as long as the routine may resume.
    if (leadIn) {
        co_await *leadIn;
    }
    co_await wait;
    stamps.push_back(Now(world));
}

// The two outputs tell apart how it ended: a destroyed frame with resumed still false means that
// it was stopped during the wait.
Routine Sleeper(int& destroyed, bool& resumed) {
    FrameGuard guard{&destroyed};
    co_await GameSeconds(1);
    resumed = true;
}

// An ordinary task coroutine with no host of its own, used to show what happens to code that
// awaits a routine which is then stopped.
Task<void> AwaitRoutine(Task<void> routine, int& destroyed, bool& resumed) {
    FrameGuard guard{&destroyed};
    co_await routine;
    resumed = true;
}

class RoutinesTest : public ::testing::Test {
  protected:
    Host* NewHost(const std::string& name = "host") {
        return world.CreateEntity(name)->AddComponent<Host>();
    }
    // A quarter second is exact in binary, so four ticks add up to one second with no rounding
    // error.
    void Ticks(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) {
            world.Tick(dt);
        }
    }
    World world;
};

TEST(RoutineWaitsTest, EachWaitResumesInItsPhase) {
    enum class From { BetweenTicks, OnUpdate, Step5, Step8 };
    struct Case {
        const char* name;
        RoutineWait wait;
        From from;
        Stamp expected;
    };
    const Stamp end1{1, FramePhase::EndOfFrame}, end2{2, FramePhase::EndOfFrame};
    const Stamp update1{1, FramePhase::Update}, update2{2, FramePhase::Update};
    // FrameEnd resumes at the end of the running tick, but awaited in that phase itself it moves
    // on to the next tick's. NextFrame resumes in the Update phase of the next tick to start,
    // which is tick 1 when awaited between ticks and tick 2 from inside tick 1. Zero and negative
    // game times do not continue at once: they wait like NextFrame.
    const std::vector<Case> cases = {
        {"frame end, between ticks", FrameEnd(), From::BetweenTicks, end1},
        {"frame end, in OnUpdate", FrameEnd(), From::OnUpdate, end1},
        {"frame end, in step 5", FrameEnd(), From::Step5, end1},
        {"frame end, in step 8", FrameEnd(), From::Step8, end2},
        {"next frame, between ticks", NextFrame(), From::BetweenTicks, update1},
        {"next frame, in OnUpdate", NextFrame(), From::OnUpdate, update2},
        {"next frame, in step 5", NextFrame(), From::Step5, update2},
        {"next frame, in step 8", NextFrame(), From::Step8, update2},
        {"no game time, in OnUpdate", GameSeconds(0), From::OnUpdate, update2},
        {"negative game time, in step 5", GameSeconds(-1), From::Step5, update2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Host* host = world.CreateEntity("host")->AddComponent<Host>();
        std::vector<Stamp> stamps;
        switch (c.from) {
            case From::BetweenTicks:
                StartRoutine(*host, Probe(world, std::nullopt, c.wait, stamps));
                break;
            case From::OnUpdate:
                host->onUpdate = [&] {
                    StartRoutine(*host, Probe(world, std::nullopt, c.wait, stamps));
                };
                break;
            case From::Step5:  // NextFrame from between ticks resumes in step 5 of tick 1
                StartRoutine(*host, Probe(world, NextFrame(), c.wait, stamps));
                break;
            case From::Step8:
                // The lead-in puts the probe into the end-of-frame phase of tick 1, and the wait
                // under test begins there.
                StartRoutine(*host, Probe(world, FrameEnd(), c.wait, stamps));
                break;
        }
        for (int i = 0; i < 3; ++i) {
            world.Tick(0.25f);
        }
        EXPECT_EQ(stamps, std::vector<Stamp>{c.expected});
    }
}

TEST(RoutineWaitsTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    struct Case {
        const char* name;
        RoutineWait wait;
        float scale;
        int64_t expectedFrame;  // 0: not within the ticks run
    };
    // Ticks last 0.25 s. One game second takes 1 / 0.25 = 4 ticks at full speed and 1 / 0.125 = 8
    // at half speed, while half a real second takes 2 ticks whatever the scale.
    const std::vector<Case> cases = {
        {"game time at full speed", GameSeconds(1), 1, 4},
        {"game time at half speed", GameSeconds(1), 0.5f, 8},
        {"game time at scale 0", GameSeconds(1), 0, 0},
        {"real time at scale 0", RealSeconds(0.5), 0, 2},
        {"real time at double speed", RealSeconds(1), 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Host* host = world.CreateEntity("host")->AddComponent<Host>();
        world.time().setTimeScale(c.scale);
        std::vector<Stamp> stamps;
        StartRoutine(*host, Probe(world, std::nullopt, c.wait, stamps));
        for (int i = 0; i < 12; ++i) {
            world.Tick(0.25f);
        }
        if (c.expectedFrame == 0) {
            EXPECT_TRUE(stamps.empty());
        } else {
            EXPECT_EQ(stamps, (std::vector<Stamp>{{c.expectedFrame, FramePhase::Update}}));
        }
    }
}

TEST_F(RoutinesTest, GameTimeWaitsGoOnOnceTheScaleReturns) {
    Host* host = NewHost();
    std::vector<Stamp> stamps;
    // Progress is kept while time stands still: tick 1 brings 0.25 s, the ten ticks at scale 0
    // bring nothing, and tick 1 + 10 + 1 = 12 brings the remaining 0.25 s.
    StartRoutine(*host, Probe(world, std::nullopt, GameSeconds(0.5), stamps));
    world.Tick(0.25f);  // 0.25 s of game time
    world.time().setTimeScale(0);
    Ticks(10);
    EXPECT_TRUE(stamps.empty());
    world.time().setTimeScale(1);
    world.Tick(0.25f);
    EXPECT_EQ(stamps, (std::vector<Stamp>{{12, FramePhase::Update}}));
}

TEST(RoutineHostTest, AHostThatStopsRunningStopsItsRoutinesForGood) {
    struct Case {
        const char* name;
        std::function<void(World&, Host&)> stop;
        std::function<void(World&, Host&)> restart;  // may be empty
    };
    // Restarting shows that a stopped routine is not revived. The destroying cases have no
    // restart, because their host pointer dangles by then, and the third case already restarts
    // within its stop.
    const std::vector<Case> cases = {
        {"disabled", [](World&, Host& h) { h.setEnabled(false); },
         [](World&, Host& h) { h.setEnabled(true); }},
        {"entity deactivated", [](World&, Host& h) { h.entity().SetActive(false); },
         [](World&, Host& h) { h.entity().SetActive(true); }},
        {"disabled and enabled again in one frame",
         [](World&, Host& h) {
             // With no tick between the two calls, the disabling itself has to stop the routine;
             // looking at the state in the next tick would miss it.
             h.setEnabled(false);
             h.setEnabled(true);
         },
         nullptr},
        {"destroyed", [](World& w, Host& h) { w.Destroy(&h.entity()); }, nullptr},
        {"destroyed at once", [](World& w, Host& h) { w.DestroyImmediate(&h); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Host* host = world.CreateEntity("host")->AddComponent<Host>();
        int destroyed = 0;
        bool bodyResumed = false, awaiterResumed = false;
        RoutineHandle handle = StartRoutine(*host, Sleeper(destroyed, bodyResumed));
        Task<void> awaiting = AwaitRoutine(handle.task(), destroyed, awaiterResumed);
        // Half of the one second the routine sleeps, so it is stopped in the middle of its wait.
        world.Tick(0.5f);
        c.stop(world, *host);
        world.Tick(0.25f);
        EXPECT_EQ(destroyed, 2);  // the routine's frame and the coroutine awaiting it
        if (c.restart) {
            c.restart(world, *host);
        }
        // Two more seconds, longer than the whole sleep, so a routine that had survived would have
        // resumed by now.
        for (int i = 0; i < 8; ++i) {
            world.Tick(0.25f);
        }
        EXPECT_FALSE(bodyResumed);
        EXPECT_FALSE(awaiterResumed);
        // Stopping does not complete the task, not even as a failure, so nothing that awaits it
        // goes on.
        EXPECT_FALSE(handle.task().IsCompleted());
        EXPECT_FALSE(awaiting.IsCompleted());
    }
}

TEST_F(RoutinesTest, DestroyingTheHostFreesTheFramesBeforeTheHostGoes) {
    Host* host = NewHost();
    int destroyed = 0;
    bool resumed = false;
    StartRoutine(*host, Sleeper(destroyed, resumed));
    world.DestroyImmediate(&host->entity());
    // Checked with no tick in between: the frame is freed within DestroyImmediate.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutinesTest, AHostThatIsNotRunningNeverRunsTheRoutine) {
    LogCapture log;
    Host* host = NewHost("sleeping");
    host->entity().SetActive(false);
    int destroyed = 0;
    bool started = false;
    // State is passed as parameters and not captured, because captures live in the lambda object
    // while parameters are kept in the coroutine frame.
    auto body = [](bool& started, int& destroyed) -> Routine {
        FrameGuard guard{&destroyed};
        started = true;
        co_return;
    };
    RoutineHandle handle = StartRoutine(*host, body(started, destroyed));
    // Activating the host afterwards does not start the routine; the refusal in StartRoutine was
    // final, and the log names the host.
    host->entity().SetActive(true);
    Ticks(3);
    EXPECT_FALSE(started);
    EXPECT_FALSE(handle.task().IsCompleted());
    EXPECT_TRUE(log.Contains("'sleeping'"));
    handle.Stop();  // harmless
}

TEST_F(RoutinesTest, TheOwnerStopsARoutineThroughItsHandleEvenFromInsideIt) {
    Host* host = NewHost();
    int destroyed = 0;
    bool resumed = false;
    RoutineHandle outside = StartRoutine(*host, Sleeper(destroyed, resumed));
    outside.Stop();
    // A routine stopped from outside while it waits is freed at once, without a tick.
    EXPECT_EQ(destroyed, 1);

    // Declared ahead of the routine so that the body can refer to it before StartRoutine has
    // returned the handle.
    RoutineHandle inside;
    bool afterStop = false, afterWait = false;
    auto body = [](RoutineHandle& self, bool& afterStop, bool& afterWait) -> Routine {
        // When this wait ends, in the first tick, the handle has been assigned, so self refers to
        // this very routine.
        co_await NextFrame();
        self.Stop();
        afterStop = true;  // the stop takes effect at the next wait
        co_await NextFrame();
        afterWait = true;
    };
    inside = StartRoutine(*host, body(inside, afterStop, afterWait));
    Ticks(3);
    EXPECT_TRUE(afterStop);
    EXPECT_FALSE(afterWait);
    EXPECT_FALSE(inside.task().IsCompleted());
    EXPECT_FALSE(resumed);
}

TEST_F(RoutinesTest, ARoutineAwaitingATaskResumesInStep5AfterIt) {
    Host* host = NewHost();
    CompletionSource<int> source;
    std::vector<Stamp> stamps;
    int value = 0;
    auto body = [](World& world, Task<int> task, int& value,
                   std::vector<Stamp>& stamps) -> Routine {
        value = co_await task;
        stamps.push_back(Now(world));
    };
    RoutineHandle handle = StartRoutine(*host, body(world, source.task(), value, stamps));
    world.Tick(0.25f);
    source.TrySetResult(5);  // between ticks: the routine waits for the next frame phase
    EXPECT_TRUE(stamps.empty());
    world.Tick(0.25f);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(stamps, (std::vector<Stamp>{{2, FramePhase::Update}}));
    EXPECT_TRUE(handle.task().IsCompleted());
}

TEST_F(RoutinesTest, ARoutineAwaitingAbandonedWorkStops) {
    Host* host = NewHost();
    int destroyed = 0;
    bool resumed = false;
    auto body = [](Task<int> task, int& destroyed, bool& resumed) -> Routine {
        FrameGuard guard{&destroyed};
        co_await task;
        resumed = true;
    };
    std::optional<CompletionSource<int>> source(std::in_place);
    RoutineHandle waiting = StartRoutine(*host, body(source->task(), destroyed, resumed));
    // Destroys the only source on demand, which is why it sits in an optional. The waiting routine
    // is freed right here, before any tick.
    source.reset();
    EXPECT_EQ(destroyed, 1);

    // The source is a temporary that dies with this statement, so the task is already abandoned
    // when the second routine awaits it. That routine stops at its co_await, which brings the
    // count to 2.
    Task<int> abandoned = CompletionSource<int>().task();
    RoutineHandle late = StartRoutine(*host, body(abandoned, destroyed, resumed));
    EXPECT_EQ(destroyed, 2);
    Ticks(2);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(waiting.task().IsCompleted());
    EXPECT_FALSE(late.task().IsCompleted());
}

TEST_F(RoutinesTest, AFailingRoutineIsLoggedWithItsHostAndFailsItsTask) {
    LogCapture log;
    Host* host = NewHost("thrower");
    auto body = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    };
    RoutineHandle handle = StartRoutine(*host, body());
    Ticks(1);
    // Fatal, because asking for the result below makes sense only on a task that has ended.
    ASSERT_TRUE(handle.task().IsFaulted());
    EXPECT_THROW(handle.task().result(), std::runtime_error);
    // Lets go of the handle before the errors are counted, so that a report made when the task is
    // released would show up in the count.
    handle = {};
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);  // logged once, not again as unobserved
    EXPECT_TRUE(log.Contains("routine of 'thrower'"));
    EXPECT_TRUE(log.Contains("bad step"));
}

}  // namespace
}  // namespace Platform
