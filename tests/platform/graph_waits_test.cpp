/*
 * Runs small graphs written as JSON and counts the frames until a wait lets its flow go on. The
 * end of a wait shows as a note on a Gauge component, which the fixture adds to the hero. The
 * cases cover game time, real time and frame counts, then what disabling or destroying the machine
 * does to a running wait. The last tests cover overlapping flows and a wait unit registered from
 * outside the runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graph_harness.h"
#include "platform/graph/flow.h"
#include "platform/graph/unit_catalog.h"
#include "platform/graph/wait_unit.h"
#include "platform/reflect/convert.h"
#include "tests/platform/graph_fixture/gauge.h"

namespace GraphTests {
namespace {

// A wait of `seconds` on value input "seconds", noted after it ends.
std::string WaitThenNote(const char* wait) {
    // In fmt, doubled braces print as single ones and the lone pair receives `wait`. That text
    // must therefore be bare JSON members, without braces around them and without an "id".
    return fmt::format(R"({{
      "units": [
        {{"id": "start", "unit": "OnStart"}},
        {{"id": "wait", {}}},
        {{"id": "note", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {{"text": "done"}}}}
      ],
      "flow": [["start.trigger", "wait.enter"], ["wait.exit", "note.enter"]]
    }})",
                       wait);
}

class GraphWaitsTest : public GraphTest {
  protected:
    void SetUp() override {
        GraphTest::SetUp();
        gauge = hero->AddComponent<Fixture::Gauge>();
    }
    // Frames of `dt` until the note is written, at most `limit`; -1 when it never is.
    int FramesUntilDone(float dt = 0.25f, int limit = 40) {
        // Counts only the ticks of this call, starting at 1; frames ticked earlier are not
        // included. The notes are never cleared here, so an earlier note would end the count at 1.
        for (int frame = 1; frame <= limit; ++frame) {
            Tick(1, dt);
            if (!gauge->notes.empty()) {
                return frame;
            }
        }
        return -1;
    }
    Fixture::Gauge* gauge = nullptr;
};

// A wait unit's JSON members, the time scale to run under and the frame in which the note must
// appear.
struct TimedWait {
    const char* wait;
    float timeScale;
    int frames;  // at 0.25 s per frame; -1: never within 40 frames
};

class GraphTimedWaitsTest : public GraphWaitsTest,
                            public ::testing::WithParamInterface<TimedWait> {};

TEST_P(GraphTimedWaitsTest, EndsAfterItsTimeInTheRightClock) {
    const TimedWait& c = GetParam();
    // Set before the graph runs, so that the whole wait passes at one scale.
    world.time().setTimeScale(c.timeScale);
    Run(WaitThenNote(c.wait));
    EXPECT_EQ(FramesUntilDone(), c.frames) << c.wait << " at time scale " << c.timeScale;
}

constexpr const char* kScaled = R"("unit": "WaitSeconds", "inputs": {"seconds": 1})";
constexpr const char* kUnscaled =
    R"("unit": "WaitSeconds", "unscaled": true, "inputs": {"seconds": 1})";
constexpr const char* kFrames = R"("unit": "WaitFrames", "inputs": {"frames": 3})";

// Frame 1 starts the wait and the following frames use it up. One second at 0.25 s takes 4 more
// frames, so 5; at half scale a frame is worth 0.125 s, so 8 more, 9 in all. At scale 0 game time
// stands still and the wait never ends, while unscaled seconds and frame counts run on as before.
INSTANTIATE_TEST_SUITE_P(Waits, GraphTimedWaitsTest,
                         ::testing::Values(TimedWait{kScaled, 1.0f, 5}, TimedWait{kScaled, 0.5f, 9},
                                           TimedWait{kScaled, 0.0f, -1},
                                           TimedWait{kUnscaled, 1.0f, 5},
                                           TimedWait{kUnscaled, 0.0f, 5},
                                           TimedWait{kFrames, 1.0f, 4},
                                           TimedWait{kFrames, 0.0f, 4}));

TEST_F(GraphWaitsTest, AGameTimeWaitStopsForGoodWhenItsMachineIsDisabled) {
    auto* machine = Run(WaitThenNote(kScaled));
    Tick(2);
    machine->setEnabled(false);
    Tick(2);
    machine->setEnabled(true);
    // Enabling the machine again does not resume the wait: 40 more frames are 10 seconds, far more
    // than was left of the one second.
    EXPECT_EQ(FramesUntilDone(), -1);
}

TEST_F(GraphWaitsTest, ARealTimeWaitCompletesWhileItsMachineIsDisabled) {
    auto* machine = Run(WaitThenNote(kUnscaled));
    Tick(2);
    machine->setEnabled(false);
    // The wait ends in frame 5 as usual, and two frames have passed, so 3 remain. The flow after
    // the wait also runs on the disabled machine.
    EXPECT_EQ(FramesUntilDone(), 3);
}

TEST_F(GraphWaitsTest, ARealTimeWaitWhoseMachineIsDestroyedEndsQuietly) {
    auto* machine = Run(WaitThenNote(kUnscaled));
    Tick(2);
    // Destroyed in the middle of the wait, which would have ended in frame 5. The flow must be
    // dropped without a note and without an error in the log.
    world.DestroyImmediate(machine);
    EXPECT_EQ(FramesUntilDone(), -1);
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(GraphWaitsTest, ANegativeWaitFailsTheUnit) {
    Run(WaitThenNote(R"("unit": "WaitSeconds", "inputs": {"seconds": -1})"));
    // One tick is enough, because the input is checked when the wait is entered. The failure ends
    // the flow there, so the note is not reached.
    Tick();
    EXPECT_TRUE(gauge->notes.empty());
    EXPECT_TRUE(log.Contains("unit 'wait' (WaitSeconds) failed: 'seconds' must be a finite"));
}

TEST_F(GraphWaitsTest, ZeroFramesGoOnAtOnce) {
    Run(WaitThenNote(R"("unit": "WaitFrames", "inputs": {"frames": 0})"));
    // The note comes in the same frame as the start; a wait of zero does not cost one frame.
    EXPECT_EQ(FramesUntilDone(), 1);
}

TEST_F(GraphWaitsTest, EachEventRunsItsOwnFlowSoWaitsOverlap) {
    auto* machine = Run(R"({
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Later", "arguments": 1},
        {"id": "wait", "unit": "WaitFrames", "inputs": {"frames": 2}},
        {"id": "note", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note"}
      ],
      "flow": [["ev.trigger", "wait.enter"], ["wait.exit", "note.enter"]],
      "data": [["ev.0", "note.text"]]
    })");
    Tick();
    machine->TriggerCustomEvent("Later", {Platform::Value("a")});
    Tick();
    machine->TriggerCustomEvent("Later", {Platform::Value("b")});
    Tick();
    // "a" was triggered two ticks ago and "b" only one, so just the first wait is over. Each flow
    // keeps its own argument across the wait; if they shared it, the first note would read "b".
    EXPECT_EQ(gauge->notes, std::vector<std::string>{"a"});
    Tick();
    EXPECT_EQ(gauge->notes, (std::vector<std::string>{"a", "b"}));
}

// A custom unit on the runtime's waiting base: waits for the routine an operation returned.
class AwaitRoutine final : public Platform::Graph::WaitUnit {
  public:
    void Define(const Platform::Graph::UnitSettings& settings) override {
        // The base goes first: this class adds only "routine", so the enter and exit ports that
        // the graph connects come from WaitUnit.
        WaitUnit::Define(settings);
        AddValueInput("routine");
    }

  protected:
    Platform::Routine Wait(Platform::Graph::Flow& flow) override {
        // Input 0 is "routine". The cast below relies on asking for exactly the Routine type here.
        auto held =
            flow.Pull(*this, 0).ToShared(Platform::Reflect::Convert<Platform::Routine>::Describe());
        // Moves the routine out of the shared holder, so the pulled value can be waited on only
        // once.
        return std::move(*static_cast<Platform::Routine*>(held.get()));
    }
};

TEST_F(GraphWaitsTest, ACustomWaitingUnitRunsAReturnedRoutineOnTheMachine) {
    // The name has to be registered before Run, which looks it up for the graph. A second
    // registration under a taken name is refused and returns false.
    EXPECT_TRUE(Platform::Graph::UnitCatalog::Register(
        "TestAwaitRoutine", [] { return std::make_unique<AwaitRoutine>(); }));
    EXPECT_FALSE(Platform::Graph::UnitCatalog::Register(
        "TestAwaitRoutine", [] { return std::make_unique<AwaitRoutine>(); }));
    Run(R"({
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "make", "unit": "Invoke", "type": "Fixture::Gauge", "member": "WaitThenNote",
         "inputs": {"frames": 2}},
        {"id": "wait", "unit": "TestAwaitRoutine"},
        {"id": "after", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "after"}}
      ],
      "flow": [["start.trigger", "make.enter"], ["make.exit", "wait.enter"],
               ["wait.exit", "after.enter"]],
      "data": [["make.result", "wait.routine"]]
    })");
    // Frame 1 makes the routine and starts waiting on it; its two frames end in frame 3. "done"
    // comes from the routine itself and "after" from the exit, which must fire only once the
    // routine has finished, in the same frame.
    Tick(2);
    EXPECT_TRUE(gauge->notes.empty());
    Tick();
    EXPECT_EQ(gauge->notes, (std::vector<std::string>{"done", "after"}));
}

}  // namespace
}  // namespace GraphTests
