/*
 * Runs small graphs in a test world and checks what their units do at run time. Each test builds a
 * machine from a JSON document with Run, then ticks the world or raises a custom event, and reads
 * the effect from variables, gauges or the captured log. Control passes along the "flow"
 * connections, while a unit pulls its values through the "data" connections when it runs. A custom
 * event is handled inside the call that raises it, so its effect can be checked without another
 * tick. A unit that fails logs a message and ends its own flow.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graph_harness.h"
#include "platform/core/entity.h"
#include "platform/graph/flow.h"
#include "platform/graph/object_variables.h"
#include "platform/graph/scene_variables.h"
#include "tests/platform/graph_fixture/gauge.h"

namespace GraphTests {
namespace {

using Platform::Value;

// Gives the hero a gauge, the one that instance units act on when their target is not connected
// and the machine sits on the hero.
class GraphUnitsTest : public GraphTest {
  protected:
    void SetUp() override {
        // Creates the hero, so it has to run before the gauge is added.
        GraphTest::SetUp();
        gauge = hero->AddComponent<Fixture::Gauge>();
    }
    Fixture::Gauge* gauge = nullptr;
};

TEST_F(GraphUnitsTest, StartRunsOnceAndUpdateEveryFrameWithTheFrameTime) {
    // The units 'frames' and 'plus' have no control connection. They are worked out again each
    // time 'count' pulls its value, so every update adds 1 to the current number.
    auto* machine = Run(R"({
      "variables": [{"name": "frames", "type": "int", "value": 0},
                    {"name": "started", "type": "int", "value": 0},
                    {"name": "dt", "type": "float"}],
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "once", "unit": "SetVariable", "name": "started", "inputs": {"value": 1}},
        {"id": "update", "unit": "OnUpdate"},
        {"id": "frames", "unit": "GetVariable", "name": "frames"},
        {"id": "plus", "unit": "Add", "inputs": {"b": 1}},
        {"id": "count", "unit": "SetVariable", "name": "frames"},
        {"id": "keep", "unit": "SetVariable", "name": "dt"}
      ],
      "flow": [["start.trigger", "once.enter"], ["update.trigger", "count.enter"],
               ["count.exit", "keep.enter"]],
      "data": [["frames.value", "plus.a"], ["plus.result", "count.value"],
               ["update.deltaTime", "keep.value"]]
    })");
    // OnUpdate already fires in the first frame, together with OnStart, so three ticks give 3
    // updates. 'dt' is overwritten each time and ends as the last frame time, 0.25, not the sum
    // 0.75.
    Tick(3);
    EXPECT_EQ(machine->variables().GetInt("started"), 1);
    EXPECT_EQ(machine->variables().GetInt("frames"), 3);
    EXPECT_FLOAT_EQ(machine->variables().GetFloat("dt"), 0.25f);
}

TEST_F(GraphUnitsTest, CustomEventsPassTheirArgumentsAndMissingOnesAreNull) {
    auto* machine = Run(R"({
      "variables": [{"name": "second", "type": "any"}],
      "units": [
        {"id": "hit", "unit": "OnCustomEvent", "name": "Hit", "arguments": 2},
        {"id": "note", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note"},
        {"id": "keep", "unit": "SetVariable", "name": "second"}
      ],
      "flow": [["hit.trigger", "note.enter"], ["note.exit", "keep.enter"]],
      "data": [["hit.0", "note.text"], ["hit.1", "keep.value"]]
    })");
    Tick();
    machine->TriggerCustomEvent("Hit", {Value("first"), Value(7)});
    EXPECT_EQ(gauge->notes, std::vector<std::string>{"first"});
    EXPECT_EQ(machine->variables().Get("second"), Value(7));

    // The static form finds the machines through the object. Only one of the two declared
    // arguments is given, so 'hit.1' is null, and that null replaces the 7 kept from the first
    // event.
    Platform::Graph::GraphMachine::Trigger(hero, "Hit", {Value("only")});
    EXPECT_EQ(gauge->notes, (std::vector<std::string>{"first", "only"}));
    EXPECT_TRUE(machine->variables().Get("second").isNull());

    // No unit listens for this name, so nothing more is noted.
    machine->TriggerCustomEvent("Other", {});
    EXPECT_EQ(gauge->notes.size(), 2u);
}

TEST_F(GraphUnitsTest, BranchFollowsItsCondition) {
    auto* machine = Run(R"({
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Check", "arguments": 1},
        {"id": "big", "unit": "Greater", "inputs": {"b": 10}},
        {"id": "if", "unit": "Branch"},
        {"id": "yes", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "big"}},
        {"id": "no", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "small"}}
      ],
      "flow": [["ev.trigger", "if.enter"], ["if.true", "yes.enter"], ["if.false", "no.enter"]],
      "data": [["ev.0", "big.a"], ["big.result", "if.condition"]]
    })");
    Tick();
    // The 10 shows that Greater is strict: 10 > 10 is false, so it takes the "small" branch.
    for (int value : {11, 10, 3, 100}) {
        machine->TriggerCustomEvent("Check", {Value(value)});
    }
    EXPECT_EQ(gauge->notes, (std::vector<std::string>{"big", "small", "small", "big"}));
}

TEST_F(GraphUnitsTest, SequenceRunsBranchesInOrderAndWaitsForAWaitingBranch) {
    // Output 1 of the Sequence is left unconnected on purpose of the case: it has to be passed
    // over, so that output 2 still runs.
    Run(R"({
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "seq", "unit": "Sequence", "outputs": 3},
        {"id": "a", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "a"}},
        {"id": "wait", "unit": "WaitFrames", "inputs": {"frames": 2}},
        {"id": "b", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "b"}},
        {"id": "c", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "c"}}
      ],
      "flow": [["start.trigger", "seq.enter"], ["seq.0", "a.enter"], ["a.exit", "wait.enter"],
               ["wait.exit", "b.enter"], ["seq.2", "c.enter"]]
    })");
    // The first frame notes "a" and then waits inside branch 0. "c" must not appear yet, although
    // nothing in its own branch waits.
    Tick();
    EXPECT_EQ(gauge->notes, std::vector<std::string>{"a"});
    // Two more frames end the wait; "b" completes branch 0, and "c" follows in the same frame.
    Tick(2);
    EXPECT_EQ(gauge->notes, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GraphUnitsTest, ForEachRunsItsBodyPerElementThenExits) {
    // Covers two sources of lists: the std::vector<int> returned by Range and a JSON array in a
    // Literal. The second loop starts from the exit of the first, so it runs only if that exit
    // fires after the last element.
    Run(R"({
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "range", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Range",
         "inputs": {"count": 4}},
        {"id": "each", "unit": "ForEach"},
        {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit",
         "arguments": 1},
        {"id": "words", "unit": "Literal", "value": ["x", "y"]},
        {"id": "each2", "unit": "ForEach"},
        {"id": "note", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note"}
      ],
      "flow": [["start.trigger", "range.enter"], ["range.exit", "each.enter"],
               ["each.body", "hit.enter"], ["each.exit", "each2.enter"],
               ["each2.body", "note.enter"]],
      "data": [["range.result", "each.list"], ["each.item", "hit.amount"],
               ["words.value", "each2.list"], ["each2.item", "note.text"]]
    })");
    Tick();
    // Range(4) gives 0, 1, 2 and 3, and each is passed to Hit as its amount, which makes 6.
    EXPECT_EQ(gauge->hits, 0 + 1 + 2 + 3);
    EXPECT_EQ(gauge->notes, (std::vector<std::string>{"x", "y"}));
}

// One operator with its operands and result. The operands are JSON source text pasted into the
// document: 2 is an int, 2.5 a float, and a string has to bring its own quotes.
struct Arithmetic {
    const char* unit;
    const char* a;
    const char* b;
    Value expected;
};

class GraphArithmeticTest : public GraphTest, public ::testing::WithParamInterface<Arithmetic> {};

TEST_P(GraphArithmeticTest, ComputesInIntsOrSinglePrecision) {
    const Arithmetic& c = GetParam();
    // fmt treats single braces as placeholders, so the braces of the JSON are doubled. 'out' is
    // declared without a type because the cases store ints, floats and bools in it.
    auto* machine = Run(fmt::format(R"({{
      "variables": [{{"name": "out"}}],
      "units": [
        {{"id": "start", "unit": "OnStart"}},
        {{"id": "op", "unit": "{}", "inputs": {{"a": {}, "b": {}}}}},
        {{"id": "set", "unit": "SetVariable", "name": "out"}}
      ],
      "flow": [["start.trigger", "set.enter"]],
      "data": [["op.result", "set.value"]]
    }})",
                                    c.unit, c.a, c.b));
    Tick();
    EXPECT_EQ(machine->variables().Get("out"), c.expected) << c.unit << " " << c.a << " " << c.b;
}

// Int results wrap on overflow: -2147483648 - 1 gives INT_MAX, and -2147483648 / -1, whose true
// result 2147483648 does not fit, gives INT_MIN. Two ints divide to an int, so 7 / 2 is 3, while a
// single float operand makes it 3.5. Mixed operands are compared by value: 1 equals 1.0, and 2 >=
// 2.5 is false. The sum of 0.1 and 0.2 is expected in single precision, which differs from the sum
// in double.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphArithmeticTest,
    ::testing::Values(Arithmetic{"Add", "2", "3", Value(5)},
                      Arithmetic{"Subtract", "-2147483648", "1", Value(INT_MAX)},
                      Arithmetic{"Multiply", "1.5", "2", Value(3.0)},
                      Arithmetic{"Divide", "7", "2", Value(3)},
                      Arithmetic{"Divide", "7.0", "2", Value(3.5)},
                      Arithmetic{"Divide", "-2147483648", "-1", Value(INT_MIN)},
                      Arithmetic{"Modulo", "7", "3", Value(1)},
                      Arithmetic{"Add", "0.1", "0.2", Value(static_cast<float>(0.1f + 0.2f))},
                      Arithmetic{"Equal", "1", "1.0", Value(true)},
                      Arithmetic{"Equal", "\"a\"", "\"a\"", Value(true)},
                      Arithmetic{"NotEqual", "\"a\"", "\"b\"", Value(true)},
                      Arithmetic{"Less", "1", "2", Value(true)},
                      Arithmetic{"GreaterOrEqual", "2", "2.5", Value(false)},
                      Arithmetic{"And", "true", "false", Value(false)},
                      Arithmetic{"Or", "true", "false", Value(true)}));

TEST_F(GraphUnitsTest, ADivisionByZeroEndsThatFlowWithAMessageAndTheFrameGoesOn) {
    // Two separate flows start on each update. The first divides by zero when 'set' pulls its
    // value; the second counts frames and shows whether the machine keeps running.
    auto* machine = Run(R"({
      "variables": [{"name": "out", "type": "int"}, {"name": "frames", "type": "int"}],
      "units": [
        {"id": "update", "unit": "OnUpdate"},
        {"id": "div", "unit": "Divide", "inputs": {"a": 1, "b": 0}},
        {"id": "set", "unit": "SetVariable", "name": "out"},
        {"id": "after", "unit": "SetVariable", "name": "out", "inputs": {"value": 9}},
        {"id": "update2", "unit": "OnUpdate"},
        {"id": "frames", "unit": "GetVariable", "name": "frames"},
        {"id": "plus", "unit": "Add", "inputs": {"b": 1}},
        {"id": "count", "unit": "SetVariable", "name": "frames"}
      ],
      "flow": [["update.trigger", "set.enter"], ["set.exit", "after.enter"],
               ["update2.trigger", "count.enter"]],
      "data": [["div.result", "set.value"], ["frames.value", "plus.a"],
               ["plus.result", "count.value"]]
    })");
    Tick(2);
    // Neither 'set' nor 'after' has written: had the flow gone on past the failure, this would be
    // 9.
    EXPECT_EQ(machine->variables().GetInt("out"), 0);
    EXPECT_EQ(machine->variables().GetInt("frames"), 2);
    // The division happens while 'set' fetches its input, so the message names 'set' and not
    // 'div'.
    EXPECT_TRUE(log.Contains("TestGraph: unit 'set' (SetVariable) failed: division by zero"));
}

TEST_F(GraphUnitsTest, AnOperationThatThrowsIsLoggedWithGraphAndUnitAndEndsItsFlow) {
    Run(R"({
      "units": [
        {"id": "update", "unit": "OnUpdate"},
        {"id": "break", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Break",
         "inputs": {"why": "boom"}},
        {"id": "after", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
         "inputs": {"text": "after"}}
      ],
      "flow": [["update.trigger", "break.enter"], ["break.exit", "after.enter"]]
    })");
    auto* other = world.CreateEntity("Other")->AddComponent<Fixture::Gauge>();
    Tick(2);
    EXPECT_TRUE(gauge->notes.empty());
    // One error for each of the two frames: a failure ends the flow of that frame, and the next
    // update starts it again.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains("TestGraph: unit 'break' (Invoke) failed: boom"));
    EXPECT_EQ(other->hits, 0);
}

TEST_F(GraphUnitsTest, StaticOperationsFieldsAndPropertiesByRegistryName) {
    // The type is written once as Fixture.Gauge and elsewhere as Fixture::Gauge; both spellings
    // have to find the same type. 'hits' is a plain field, whereas 'level' is reached through its
    // getter and setter.
    auto* machine = Run(R"({
      "variables": [{"name": "twice", "type": "int"}, {"name": "hits", "type": "int"},
                    {"name": "level", "type": "float"}],
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "twice", "unit": "Invoke", "type": "Fixture.Gauge", "member": "Twice",
         "static": true, "inputs": {"value": 21}},
        {"id": "keep", "unit": "SetVariable", "name": "twice"},
        {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit",
         "arguments": 1, "inputs": {"amount": 3}},
        {"id": "field", "unit": "GetMember", "type": "Fixture::Gauge", "member": "hits"},
        {"id": "keepHits", "unit": "SetVariable", "name": "hits"},
        {"id": "setLevel", "unit": "SetMember", "type": "Fixture::Gauge", "member": "level",
         "inputs": {"value": 2.5}},
        {"id": "level", "unit": "GetMember", "type": "Fixture::Gauge", "member": "level"},
        {"id": "keepLevel", "unit": "SetVariable", "name": "level"}
      ],
      "flow": [["start.trigger", "twice.enter"], ["twice.exit", "keep.enter"],
               ["keep.exit", "hit.enter"], ["hit.exit", "keepHits.enter"],
               ["keepHits.exit", "setLevel.enter"], ["setLevel.exit", "keepLevel.enter"]],
      "data": [["twice.result", "keep.value"], ["field.value", "keepHits.value"],
               ["level.value", "keepLevel.value"]]
    })");
    Tick();
    EXPECT_EQ(machine->variables().GetInt("twice"), 42);
    // 'field' is read when 'keepHits' runs, after the hit of 3. Read at the start of the flow it
    // would have given 0. The level is likewise read only after 'setLevel' has stored 2.5.
    EXPECT_EQ(machine->variables().GetInt("hits"), 3);
    EXPECT_FLOAT_EQ(gauge->level(), 2.5f);
    EXPECT_FLOAT_EQ(machine->variables().GetFloat("level"), 2.5f);
}

// Hits the target given as the event's argument, then notes "after" on the gauge of the machine's
// own object. The note tells whether the flow got past the hit.
constexpr const char* kHitTarget = R"({
  "units": [
    {"id": "ev", "unit": "OnCustomEvent", "name": "HitIt", "arguments": 1},
    {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit", "arguments": 0},
    {"id": "note", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note",
     "inputs": {"text": "after"}}
  ],
  "flow": [["ev.trigger", "hit.enter"], ["hit.exit", "note.enter"]],
  "data": [["ev.0", "hit.target"]]
})";

TEST_F(GraphUnitsTest, AnInstanceMemberActsOnItsTargetObjectOrComponent) {
    auto* machine = Run(kHitTarget);
    Platform::Entity* enemy = world.CreateEntity("Enemy");
    auto* enemyGauge = enemy->AddComponent<Fixture::Gauge>();
    Tick();
    // An object as target stands for its gauge component, and the component can also be given
    // directly, so these two calls land on the same gauge.
    machine->TriggerCustomEvent("HitIt", {Value(enemy)});
    machine->TriggerCustomEvent("HitIt", {Value(enemyGauge)});
    // A null target falls back to the machine's own object, so this hit goes to the hero.
    machine->TriggerCustomEvent("HitIt", {Value()});
    EXPECT_EQ(enemyGauge->hits, 2);
    EXPECT_EQ(gauge->hits, 1);
}

TEST_F(GraphUnitsTest, ADestroyedOrWrongTargetFailsTheUnitNotTheMachine) {
    auto* machine = Run(kHitTarget);
    Platform::Entity* enemy = world.CreateEntity("Enemy");
    enemy->AddComponent<Fixture::Gauge>();
    // Taken while the enemy is alive, because the plain pointer must not be used once the object
    // is destroyed.
    Platform::Ref<Platform::Object> gone(enemy);
    Tick();
    world.DestroyImmediate(enemy);
    machine->TriggerCustomEvent("HitIt", {Value::Reference(gone)});
    EXPECT_TRUE(log.Contains("unit 'hit' (Invoke) failed: the target object has been destroyed"));
    // This object is alive but has no gauge, which is a different failure with its own message.
    machine->TriggerCustomEvent("HitIt", {Value(world.CreateEntity("Bare"))});
    EXPECT_TRUE(log.Contains("unit 'hit' (Invoke) failed: 'Bare' has no Fixture::Gauge"));
    // The machine still handles events after two failures. The single "after" noted below also
    // shows that neither failed flow went on to its next unit.
    machine->TriggerCustomEvent("HitIt", {Value(hero)});
    EXPECT_EQ(gauge->hits, 1);
    EXPECT_EQ(gauge->notes, std::vector<std::string>{"after"});
}

TEST_F(GraphUnitsTest, AnObjectAReturnedReferenceNamesReadsAsMissingOnceDestroyed) {
    auto* machine = Run(R"({
      "variables": [{"name": "spawned", "type": "object"}],
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Spawn"},
        {"id": "spawn", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Spawn",
         "inputs": {"name": "Minion"}},
        {"id": "keep", "unit": "SetVariable", "name": "spawned"}
      ],
      "flow": [["ev.trigger", "spawn.enter"], ["spawn.exit", "keep.enter"]],
      "data": [["spawn.result", "keep.value"]]
    })");
    Tick();
    machine->TriggerCustomEvent("Spawn", {});
    Platform::Entity* minion = machine->variables().Get("spawned").as<Platform::Entity>();
    ASSERT_NE(minion, nullptr);
    EXPECT_EQ(minion->name(), "Minion");
    world.DestroyImmediate(minion);
    // Nothing has written to the variable since the spawn; it reads as null because the object it
    // refers to is gone.
    EXPECT_TRUE(machine->variables().Get("spawned").isNull());
}

TEST_F(GraphUnitsTest, ObjectAndSceneVariablesAreReadAndWrittenByName) {
    auto* scene = world.CreateEntity("SceneVars")
                      ->AddComponent<Platform::Graph::SceneVariables>(
                          [](Platform::Graph::SceneVariables& vars) {
                              // Declares 'wave' as an int that starts at 4; the sums below build
                              // on that value.
                              vars.declarations = {{"wave", "int", Value(4)}};
                          });
    Platform::Entity* enemy = world.CreateEntity("Enemy");
    // 'own' has no target, so it writes to the hero, while 'theirs' writes to the object passed
    // with the event. 'wave' is pulled once for 'own', giving 4, and again through 'next' for
    // 'bump', giving 4 + 1 = 5.
    auto* machine = Run(R"({
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Mark", "arguments": 1},
        {"id": "wave", "unit": "GetVariable", "scope": "scene", "name": "wave"},
        {"id": "own", "unit": "SetVariable", "scope": "object", "name": "seen"},
        {"id": "theirs", "unit": "SetVariable", "scope": "object", "name": "marked",
         "inputs": {"value": true}},
        {"id": "next", "unit": "Add", "inputs": {"b": 1}},
        {"id": "bump", "unit": "SetVariable", "scope": "scene", "name": "wave"}
      ],
      "flow": [["ev.trigger", "own.enter"], ["own.exit", "theirs.enter"],
               ["theirs.exit", "bump.enter"]],
      "data": [["wave.value", "own.value"], ["ev.0", "theirs.target"],
               ["wave.value", "next.a"], ["next.result", "bump.value"]]
    })");
    Tick();
    machine->TriggerCustomEvent("Mark", {Value(enemy)});
    EXPECT_EQ(Platform::Graph::ObjectVariables::Of(hero).GetInt("seen"), 4);
    EXPECT_TRUE(Platform::Graph::ObjectVariables::Of(enemy).GetBool("marked"));
    EXPECT_EQ(scene->variables().GetInt("wave"), 5);

    // Takes the scene variables away with their object. The next event then fails at 'own', the
    // first unit in the flow that pulls 'wave'.
    world.DestroyImmediate(&scene->entity());
    machine->TriggerCustomEvent("Mark", {Value(enemy)});
    EXPECT_TRUE(
        log.Contains("unit 'own' (SetVariable) failed: the active scene declares no "
                     "scene variables"));
}

TEST_F(GraphUnitsTest, AnIntGraphVariableRefusesAFloatAtRunTime) {
    // 1.0 / 2 gives 0.5. The document still loads, so this mismatch is found only when 'set' tries
    // to store the value.
    auto* machine = Run(R"({
      "variables": [{"name": "count", "type": "int", "value": 1}],
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "half", "unit": "Divide", "inputs": {"a": 1.0, "b": 2}},
        {"id": "set", "unit": "SetVariable", "name": "count"}
      ],
      "flow": [["start.trigger", "set.enter"]],
      "data": [["half.result", "set.value"]]
    })");
    Tick();
    // The refused write leaves the declared value in place; 0.5 is not cut down to 0.
    EXPECT_EQ(machine->variables().GetInt("count"), 1);
    EXPECT_TRUE(log.Contains("variable 'count' is int; it cannot hold 0.5"));
}

// Graph variables are found by name even when code on the machine reorders them.
TEST_F(GraphUnitsTest, GraphVariablesReorderedByCodeAreStillFoundByName) {
    auto* machine = Run(R"({
      "variables": [{"name": "first", "type": "int"}, {"name": "second", "type": "int"}],
      "units": [
        {"id": "update", "unit": "OnUpdate"},
        {"id": "get", "unit": "GetVariable", "name": "second"},
        {"id": "next", "unit": "Add", "inputs": {"b": 1}},
        {"id": "set", "unit": "SetVariable", "name": "second"}
      ],
      "flow": [["update.trigger", "set.enter"]],
      "data": [["get.value", "next.a"], ["next.result", "set.value"]]
    })");
    // Lets the graph use 'second' once while it is still the second variable.
    Tick();
    Platform::Graph::Variables& variables = machine->variables();
    // Removing 'first' and declaring it again moves it to the end, so 'second' shifts from index 1
    // to index 0. A position remembered from the first frame would now point at 'first'.
    variables.Remove("first");
    variables.Declare("first", Platform::Graph::VariableType::Int, 100);
    ASSERT_EQ(variables.Names(), (std::vector<std::string>{"second", "first"}));
    Tick(2);
    // One update before the change and two after it make 3. The 100 shows that no update went to
    // 'first' by mistake.
    EXPECT_EQ(variables.GetInt("second"), 3);
    EXPECT_EQ(variables.GetInt("first"), 100);
}

// Hits the gauge of the machine's own object on every update.
constexpr const char* kHitEveryFrame = R"({
  "units": [
    {"id": "update", "unit": "OnUpdate"},
    {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit", "arguments": 0}
  ],
  "flow": [["update.trigger", "hit.enter"]]
})";

// An unfed target is the machine's own object: a member reaches its first live component of
// the type, the next one once that is destroyed, and fails once there is none.
TEST_F(GraphUnitsTest, AnUnfedTargetFollowsItsObjectsComponentsAsTheyGo) {
    auto* second = hero->AddComponent<Fixture::Gauge>();
    Run(kHitEveryFrame);
    Tick(2);
    EXPECT_EQ(gauge->hits, 2);
    EXPECT_EQ(second->hits, 0);
    // The gauge pointer is dead from here on, so the checks that follow use only the other gauges.
    world.DestroyImmediate(gauge);
    Tick();
    EXPECT_EQ(second->hits, 1);
    world.DestroyImmediate(second);
    Tick();
    EXPECT_TRUE(log.Contains("unit 'hit' (Invoke) failed: 'Hero' has no Fixture::Gauge"));
    // The failed lookup of the last frame is not final: a gauge added later is found on the next
    // update.
    auto* third = hero->AddComponent<Fixture::Gauge>();
    Tick();
    EXPECT_EQ(third->hits, 1);
}

TEST_F(GraphUnitsTest, TriggerCustomEventRaisesOnAnotherObjectsMachines) {
    Platform::Entity* listener = world.CreateEntity("Listener");
    auto* listenerGauge = listener->AddComponent<Fixture::Gauge>();
    // This machine goes on the listener, not on the hero, so its 'note' unit writes to the
    // listener's gauge.
    Run(R"({
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Ping", "arguments": 1},
        {"id": "note", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Note"}
      ],
      "flow": [["ev.trigger", "note.enter"]],
      "data": [["ev.0", "note.text"]]
    })",
        listener);
    // The input named "0" is the first argument sent along with 'Ping', and the target comes from
    // the argument of 'Go'.
    auto* machine = Run(R"({
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Go", "arguments": 1},
        {"id": "raise", "unit": "TriggerCustomEvent", "name": "Ping", "arguments": 1,
         "inputs": {"0": "pong"}}
      ],
      "flow": [["ev.trigger", "raise.enter"]],
      "data": [["ev.0", "raise.target"]]
    })");
    Tick();
    // Both events, 'Go' on the hero and 'Ping' on the listener, are handled before this call
    // returns.
    machine->TriggerCustomEvent("Go", {Value(listener)});
    EXPECT_EQ(listenerGauge->notes, std::vector<std::string>{"pong"});
}

TEST_F(GraphUnitsTest, ACopiedMachineRunsItsFlowsOnTheCopy) {
    Run(kHitEveryFrame);
    Tick(2);
    // Copied after two frames, so the new gauge starts with the 2 hits of the original.
    Platform::Entity* copy = world.Instantiate(*hero);
    auto* copyGauge = copy->GetComponent<Fixture::Gauge>();
    ASSERT_NE(copyGauge, nullptr);
    EXPECT_EQ(copyGauge->hits, 2);
    Tick(3);
    // Three more frames bring each gauge to 2 + 3 = 5. If the copied machine still hit the hero's
    // gauge, the hero would have 8 and the copy 2.
    EXPECT_EQ(gauge->hits, 5);
    EXPECT_EQ(copyGauge->hits, 5);
}

TEST_F(GraphUnitsTest, ADisabledMachineIgnoresCustomEvents) {
    auto* machine = Run(kHitTarget);
    Tick();
    machine->setEnabled(false);
    // With a null target the hit would go to the hero's gauge, so 0 hits show that the event was
    // not handled.
    machine->TriggerCustomEvent("HitIt", {Value()});
    EXPECT_EQ(gauge->hits, 0);
    EXPECT_TRUE(log.Contains("custom event 'HitIt' ignored"));
}

TEST_F(GraphUnitsTest, AnEventThatRaisesItselfWithoutWaitingIsStoppedAtADepth) {
    // Each 'Again' first adds 1 to 'n' and then raises itself inside its own handling, so 'n'
    // counts how many levels were entered.
    auto* machine = Run(R"({
      "variables": [{"name": "n", "type": "int"}],
      "units": [
        {"id": "ev", "unit": "OnCustomEvent", "name": "Again"},
        {"id": "n", "unit": "GetVariable", "name": "n"},
        {"id": "plus", "unit": "Add", "inputs": {"b": 1}},
        {"id": "count", "unit": "SetVariable", "name": "n"},
        {"id": "again", "unit": "TriggerCustomEvent", "name": "Again"}
      ],
      "flow": [["ev.trigger", "count.enter"], ["count.exit", "again.enter"]],
      "data": [["n.value", "plus.a"], ["plus.result", "count.value"]]
    })");
    Tick();
    machine->TriggerCustomEvent("Again", {});
    // With the limit of 64, levels 1 to 64 count; the next raise is refused before its event runs
    // and adds nothing.
    EXPECT_EQ(machine->variables().GetInt("n"), Platform::Graph::GraphMachine::kMaxEventDepth);
    EXPECT_TRUE(
        log.Contains("unit 'again' (TriggerCustomEvent) failed: custom event 'Again' "
                     "raised more than 64 deep inside custom events"));
    // Counts the full depth once more, which works only if the depth has gone back to zero after
    // the first run.
    machine->TriggerCustomEvent("Again", {});
    EXPECT_EQ(machine->variables().GetInt("n"), 2 * Platform::Graph::GraphMachine::kMaxEventDepth);
}

TEST_F(GraphUnitsTest, AFlowThatNeverWaitsIsStoppedAfterTheStepLimit) {
    // The exit of 'a' leads back to its own entry, a loop with no waiting unit in it.
    auto* machine = Run(R"({
      "variables": [{"name": "n", "type": "int"}],
      "units": [
        {"id": "start", "unit": "OnStart"},
        {"id": "n", "unit": "GetVariable", "name": "n"},
        {"id": "plus", "unit": "Add", "inputs": {"b": 1}},
        {"id": "a", "unit": "SetVariable", "name": "n"}
      ],
      "flow": [["start.trigger", "a.enter"], ["a.exit", "a.enter"]],
      "data": [["n.value", "plus.a"], ["plus.result", "a.value"]]
    })");
    Tick();
    // Each entry into 'a' is one step and adds 1, so 'n' ends exactly at the limit. The value
    // units 'n' and 'plus', pulled on every pass, do not use up steps.
    EXPECT_EQ(machine->variables().GetInt("n"),
              static_cast<int>(Platform::Graph::Flow::kStepLimit));
    EXPECT_TRUE(log.Contains("without waiting"));
}

}  // namespace
}  // namespace GraphTests
