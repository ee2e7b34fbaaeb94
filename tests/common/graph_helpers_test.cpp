/*
 * Runs the graph helpers in a live world: bridges and triggers that raise named events on a graph,
 * waits on a scaled clock, the graph unit that awaits them, and counting in multiples. The fixture
 * makes its world current and registers the graph units before a test reads a graph, and it keeps
 * the assets that machines point to. Tests add components, advance with world.Tick, then look at
 * graph variables, completion flags or the captured log. Steps such as 0.125 are exact in binary,
 * so elapsed times add up without rounding and frame counts can be compared exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/graph/event_base.h"
#include "common/graph/graph_event_trigger.h"
#include "common/graph/key_count_times.h"
#include "common/graph/scaled_wait.h"
#include "common/graph/wait_coroutine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/graph_machine.h"
#include "platform/tasks/scheduler.h"
#include "reflect/common/register.h"
#include "support/lasting_registry.h"

namespace {

using Common::GraphFunc::ScaledWait;
using Platform::Value;

// The type registry handed to every graph read here; kScaledGraph refers to ScaledWait by its type
// name.
const Platform::Reflect::Registry& Types() {
    return TestSupport::LastingRegistry<
        &Platform::Reflect::Generated::common::RegisterGeneratedTypes>();
}

// Counts the events of one name that reach a graph, with their first argument.
constexpr const char* kRecorder = R"({
  "variables": [{"name": "count", "type": "int"}, {"name": "last"}],
  "units": [
    {"id": "ev", "unit": "OnCustomEvent", "name": "%s", "arguments": 1},
    {"id": "count", "unit": "GetVariable", "name": "count"},
    {"id": "plus", "unit": "Add", "inputs": {"b": 1}},
    {"id": "set", "unit": "SetVariable", "name": "count"},
    {"id": "keep", "unit": "SetVariable", "name": "last"}
  ],
  "flow": [["ev.trigger", "set.enter"], ["set.exit", "keep.enter"]],
  "data": [["count.value", "plus.a"], ["plus.result", "set.value"], ["ev.0", "keep.value"]]
})";

class GraphHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        Common::GraphFunc::RegisterGraphUnits();
        owner = world.CreateEntity("Skill");
    }
    // Reads the graph and adds a machine for it to the entity. The machine gets a raw pointer
    // while assets keeps ownership; since each asset sits behind a unique_ptr, later additions to
    // the vector do not move it.
    Platform::Graph::GraphMachine* Machine(const std::string& json, Platform::Entity* entity) {
        assets.push_back(Platform::Graph::GraphAsset::Read("g", json, "SkillGraph", Types()));
        Platform::Graph::GraphAsset* asset = assets.back().get();
        return entity->AddComponent<Platform::Graph::GraphMachine>(
            [&](Platform::Graph::GraphMachine& machine) { machine.graph = asset; });
    }
    // Builds a recorder for one event name on owner. Each matching event stores count + 1 first,
    // then its first argument in last. The template must keep its single %s, because replace would
    // throw if find came back empty.
    Platform::Graph::GraphMachine* Recorder(const std::string& eventName) {
        std::string json = kRecorder;
        json.replace(json.find("%s"), 2, eventName);
        return Machine(json, owner);
    }
    // Frames of `dt` until `done` turns true, at most `limit`; -1 when it never does.
    int FramesUntil(const bool& done, float dt, int limit = 40) {
        // The flag is checked after each tick, so the result is the number of ticks this call ran,
        // not the total since the wait began. done is a reference so that a coroutine's write
        // shows up here.
        for (int frame = 1; frame <= limit; ++frame) {
            world.Tick(dt);
            if (done) {
                return frame;
            }
        }
        return -1;
    }

    Platform::LogCapture log;
    Platform::World world;
    Platform::Entity* owner = nullptr;
    std::vector<std::unique_ptr<Platform::Graph::GraphAsset>> assets;
};

// A bridge that raises its event, with the count of raises, whenever Fire is called.
class CountingBridge : public Common::GraphFunc::EventBase {
  public:
    // The count goes up before the event is raised, so the first event carries 1. No name is
    // given, so the bridge's own eventName is used.
    void Fire() { Trigger({Value(++fired)}); }
    int inits = 0;
    int fired = 0;

  protected:
    void Init() override { ++inits; }
};

TEST_F(GraphHelpersTest, ABridgeTakesItsEventNameAtCreationAndRaisesItOnItsGraph) {
    auto* machine = Recorder("OnEmitterExcute");
    Platform::Entity* bridgeObject = world.CreateEntity("OnEmitterExcute");
    auto* bridge =
        bridgeObject->AddComponent<CountingBridge>([&](CountingBridge& b) { b.flow = machine; });
    world.Tick(0.25f);
    EXPECT_EQ(bridge->inits, 1);
    EXPECT_EQ(bridge->eventName, "OnEmitterExcute");
    // flowGo is the entity that holds the machine, not the bridge's own entity.
    EXPECT_EQ(bridge->flowGo.get(), owner);

    // The event name was taken earlier, so renaming the object does not redirect its events: both
    // raises below still reach the recorder.
    bridgeObject->setName("Renamed");
    bridge->Fire();
    bridge->Fire();
    EXPECT_EQ(machine->variables().GetInt("count"), 2);
    EXPECT_EQ(machine->variables().Get("last"), Value(2));

    // A name passed explicitly replaces the bridge's own, and the recorder does not listen for
    // this one, so count stays at 2.
    bridge->Trigger("Other", {});
    EXPECT_EQ(machine->variables().GetInt("count"), 2);
}

TEST_F(GraphHelpersTest, ABridgeWithoutAGraphLogsInsteadOfRaising) {
    auto* bridge = world.CreateEntity("Lonely")->AddComponent<CountingBridge>();
    // Fire comes before any world tick, yet Init has already run once by the time it returns.
    bridge->Fire();
    EXPECT_EQ(bridge->inits, 1);
    EXPECT_TRUE(log.Contains("event bridge 'Lonely': no graph to raise 'Lonely' on"));
}

TEST_F(GraphHelpersTest, AnEventTriggerRaisesByNameOrByItsObjectsName) {
    auto* machine = Recorder("Pressed");
    auto* trigger = world.CreateEntity("Pressed")->AddComponent<Common::GraphFunc::EventTrigger>(
        [&](Common::GraphFunc::EventTrigger& t) { t.flow = machine; });
    world.Tick(0.25f);
    // The first two calls raise the same event, one through the object's name and one explicitly;
    // the third goes unheard. None passes an argument, so the recorder's declared argument reads
    // as null.
    trigger->Trigger();
    trigger->Trigger("Pressed");
    trigger->Trigger("Elsewhere");
    EXPECT_EQ(machine->variables().GetInt("count"), 2);
    EXPECT_TRUE(machine->variables().Get("last").isNull());
}

struct ScaledCase {
    float scale;
    float time;
    int frames;  // at 0.125 s per frame; -1: not within 40
};

// Combines the graph fixture with parameters, so each case gets a fresh world and owner.
class ScaledWaitTest : public GraphHelpersTest, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledWaitTest, EndsInTheFirstFrameTheScaledTimeReachesItsTime) {
    const ScaledCase& c = GetParam();
    auto* waits = owner->AddComponent<ScaledWait>([&](ScaledWait& w) { w.scale = c.scale; });
    Common::Utils::CoroutineTask wait = waits->ScaleWaitAsync(c.time);
    bool done = false;
    // The coroutine takes the task and flag as parameters and captures nothing, because the lambda
    // object is gone at the end of this statement while the coroutine is still suspended. The flag
    // takes the awaited result, so done also shows that the wait returned true.
    [](Platform::Task<bool> task, bool& flag) -> Platform::Task<void> { flag = co_await task; }(
                                                  wait.task, done);
    EXPECT_EQ(FramesUntil(done, 0.125f), c.frames) << c.scale << " " << c.time;
}

// Each frame counts scale * 0.125 towards the time: scale 2 adds 0.25 and reaches 1 in 4 frames,
// while scale 0.5 adds 0.0625 and reaches 0.5 in 8. A zero time still takes one frame. With scale
// -1 even a zero time moves away from its end, to 0.125 remaining after the first frame, so it
// never finishes.
INSTANTIATE_TEST_SUITE_P(Cases, ScaledWaitTest,
                         ::testing::Values(ScaledCase{1.0f, 1.0f, 8}, ScaledCase{2.0f, 1.0f, 4},
                                           ScaledCase{0.5f, 0.5f, 8}, ScaledCase{1.0f, 0.0f, 1},
                                           ScaledCase{0.0f, 1.0f, -1},
                                           ScaledCase{-1.0f, 0.0f, -1}));

TEST_F(GraphHelpersTest, AFrozenScaledWaitResumesWhenTheScaleIsRaised) {
    auto* waits = owner->AddComponent<ScaledWait>([](ScaledWait& w) { w.scale = 0; });
    Common::Utils::CoroutineTask wait = waits->ScaleWaitAsync(0.5f);
    bool done = false;
    [](Platform::Task<bool> task, bool& flag) -> Platform::Task<void> { flag = co_await task; }(
                                                  wait.task, done);
    EXPECT_EQ(FramesUntil(done, 0.125f, 10), -1);
    // Ten frames at scale 0 leave the one pending entry with its full 0.5 still to go.
    ASSERT_EQ(waits->times.size(), 1u);
    EXPECT_FLOAT_EQ(waits->times.begin()->second, 0.5f);
    // The scale is read as the wait runs, not fixed at its start: at 1 the remaining 0.5 takes 4
    // frames, and the finished entry is removed.
    waits->scale = 1;
    EXPECT_EQ(FramesUntil(done, 0.125f), 4);
    EXPECT_TRUE(waits->times.empty());
}

TEST_F(GraphHelpersTest, WaitsCountDownTogetherAndEndInTheirOwnFrames) {
    auto* waits = owner->AddComponent<ScaledWait>();
    bool shortDone = false;
    bool longDone = false;
    auto watch = [](Platform::Task<bool> task, bool& flag) -> Platform::Task<void> {
        flag = co_await task;
    };
    watch(waits->ScaleWaitAsync(0.25f).task, shortDone);
    watch(waits->ScaleWaitAsync(0.5f).task, longDone);
    EXPECT_EQ(FramesUntil(shortDone, 0.125f), 2);
    EXPECT_FALSE(longDone);
    // Two more frames, not four: the long wait was already counting down during the short one and
    // has 0.25 left.
    EXPECT_EQ(FramesUntil(longDone, 0.125f), 2);
}

TEST_F(GraphHelpersTest, ADisabledScaledWaitNeverCompletesItsTasks) {
    auto* waits = owner->AddComponent<ScaledWait>();
    Common::Utils::CoroutineTask wait = waits->ScaleWaitAsync(0.25f);
    bool done = false;
    [](Platform::Task<bool> task, bool& flag) -> Platform::Task<void> { flag = co_await task; }(
                                                  wait.task, done);
    world.Tick(0.125f);
    // The wait is half done, with one frame to go. Disabling abandons it instead of pausing it, so
    // enabling the component again does not bring it back.
    waits->setEnabled(false);
    EXPECT_EQ(FramesUntil(done, 0.125f, 10), -1);
    waits->setEnabled(true);
    EXPECT_EQ(FramesUntil(done, 0.125f, 10), -1);
}

// On start the graph calls ScaleWait(0.5), passes the result to WaitCoroutine and sets after to 1
// once that finishes. The Invoke unit names no target, and the tests put the ScaledWait on the
// machine's own entity.
constexpr const char* kScaledGraph = R"({
  "variables": [{"name": "after", "type": "int"}],
  "units": [
    {"id": "start", "unit": "OnStart"},
    {"id": "make", "unit": "Invoke", "type": "Common::GraphFunc::ScaledWait",
     "member": "ScaleWait", "arguments": 1, "inputs": {"time": 0.5}},
    {"id": "wait", "unit": "WaitCoroutine"},
    {"id": "done", "unit": "SetVariable", "name": "after", "inputs": {"value": 1}}
  ],
  "flow": [["start.trigger", "make.enter"], ["make.exit", "wait.enter"],
           ["wait.exit", "done.enter"]],
  "data": [["make.result", "wait.coroutine"]]
})";

TEST_F(GraphHelpersTest, WaitCoroutineWaitsForAScaledWaitInsideAGraph) {
    auto* waits = owner->AddComponent<ScaledWait>([](ScaledWait& w) { w.scale = 2; });
    auto* machine = Machine(kScaledGraph, owner);
    int frames = 0;
    // At scale 2 each frame counts 0.25, so 0.5 takes two frames. The frame in which the graph
    // starts is already one of them. The bound of 20 keeps a stuck graph from looping forever.
    while (frames < 20 && machine->variables().GetInt("after") == 0) {
        world.Tick(0.125f);
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(waits->times.empty());
}

TEST_F(GraphHelpersTest, WaitCoroutineStopsWithItsMachineAndSurvivesItsScaledWait) {
    auto* waits = owner->AddComponent<ScaledWait>();
    auto* machine = Machine(kScaledGraph, owner);
    // One tick starts the graph and leaves its wait pending, so the component is destroyed while
    // the unit is waiting on it.
    world.Tick(0.125f);
    world.DestroyImmediate(waits);
    // Ten frames are well past the four the wait would need, so after staying 0 means that the
    // flow never resumed.
    for (int i = 0; i < 10; ++i) {
        world.Tick(0.125f);
    }
    EXPECT_EQ(machine->variables().GetInt("after"), 0);

    owner->AddComponent<ScaledWait>();
    auto* second = Machine(kScaledGraph, owner);
    world.Tick(0.125f);
    // The other way round: the ScaledWait stays alive while the machine is disabled, and the units
    // after the wait must still not run.
    second->setEnabled(false);
    for (int i = 0; i < 10; ++i) {
        world.Tick(0.125f);
    }
    EXPECT_EQ(second->variables().GetInt("after"), 0);
    // Covers both halves: neither way of cutting a wait short may log an error.
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(GraphHelpersTest, WaitCoroutineWithoutARoutineFailsTheUnit) {
    // The coroutine input is left unconnected. The failure ends up in the log with the graph, unit
    // id and unit type, and does not escape from world.Tick.
    Machine(R"({
      "units": [{"id": "start", "unit": "OnStart"}, {"id": "wait", "unit": "WaitCoroutine"}],
      "flow": [["start.trigger", "wait.enter"]]
    })",
            owner);
    world.Tick(0.125f);
    EXPECT_TRUE(log.Contains("SkillGraph: unit 'wait' (WaitCoroutine) failed:"));
}

// One call to KeyCountTimes: the stored count before it, its two arguments, the returned value and
// the count left behind.
struct KeyCountCase {
    int32_t before;
    int32_t recount;
    int32_t add;
    int32_t result;
    int32_t after;
};

TEST(KeyCountTimesTest, ReturnsTheWholeMultiplesReachedAndKeepsTheRest) {
    // The -1 row agrees with plain integer division: 5 / -1 is -5 with remainder 0. Totals below
    // the recount return 0 and are kept whole, negative ones included.
    const KeyCountCase cases[] = {
        {3, 5, 9, 2, 2},                  // the total 12 gives 2 and leaves 2
        {0, 3, 2, 0, 2},                  // below the recount: counted, nothing reached
        {1, 3, 2, 1, 0},                  // exactly one multiple
        {0, -1, 5, -5, 0},                // -1: the key is reset and -a returned
        {4, 0, 3, 0, 7},                  // 0: no division by zero; the total stays as counted
        {0, 0, 0, 0, 0},                  //
        {INT32_MAX, 7, 1, 0, INT32_MIN},  // the sum wraps below the recount
        {-4, -1, 0, 0, -4},               // a total below -1 is below the recount
    };
    for (const KeyCountCase& c : cases) {
        // A new counter for each row, so before is the exact starting count and nothing carries
        // over.
        Common::Func::Counter<std::string> counter;
        counter.CountVal("k", c.before);
        EXPECT_EQ(Common::GraphFunc::KeyCountTimes(counter, "k", c.recount, c.add), c.result)
            << c.before << " " << c.recount << " " << c.add;
        EXPECT_EQ(counter.GetCount("k"), c.after) << c.before << " " << c.recount << " " << c.add;
    }
}

}  // namespace
