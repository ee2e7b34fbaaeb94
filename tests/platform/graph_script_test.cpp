/*
 * Drives a graph from JavaScript and checks the effect from both C++ and script. SetUp binds the
 * type registry into the script environment, gives a hero a gauge and a machine, and hands machine
 * and hero to the scripts as globals. A 'Hit' event raised by a script passes its argument to the
 * gauge's Hit operation, whose result ends up in the graph variable 'count'.
 */
#include <gtest/gtest.h>

#include <string>

#include "graph_harness.h"
#include "platform/graph/object_variables.h"
#include "platform/js/call.h"
#include "platform/js/wrap/bind_registry.h"
#include "support/js_test_env.h"
#include "tests/platform/graph_fixture/gauge.h"

namespace GraphTests {
namespace {

// Graph machines and variables as a bundle author reaches them.
class GraphScriptTest : public TestSupport::JsTest {
  protected:
    void SetUp() override {
        TestSupport::JsTest::SetUp();
        world.MakeCurrent();
        // Has to come before any script that reaches classes through native.Platform.
        Platform::Js::BindRegistry(*env, Types());
        hero = world.CreateEntity("Hero");
        gauge = hero->AddComponent<Fixture::Gauge>();
        asset = Platform::Graph::GraphAsset::Read("Hits", R"({
          "variables": [{"name": "count", "type": "int"}],
          "units": [
            {"id": "ev", "unit": "OnCustomEvent", "name": "Hit", "arguments": 1},
            {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit",
             "arguments": 1},
            {"id": "keep", "unit": "SetVariable", "name": "count"}
          ],
          "flow": [["ev.trigger", "hit.enter"], ["hit.exit", "keep.enter"]],
          "data": [["ev.0", "hit.amount"], ["hit.result", "keep.value"]]
        })",
                                                  "Hits", Types());
        machine = hero->AddComponent<Platform::Graph::GraphMachine>(
            [&](Platform::Graph::GraphMachine& m) { m.graph = asset.get(); });
        world.Tick(0.25f);
        // Calling a script function passes the C++ pointers in as arguments, which source text
        // given to Eval could not carry.
        EvalFunction("(m, e) => { globalThis.machine = m; globalThis.hero = e; }")
            .As<void(Platform::Graph::GraphMachine*, Platform::Entity*)>()(machine, hero);
    }

    Platform::World world;
    Platform::Entity* hero = nullptr;
    Fixture::Gauge* gauge = nullptr;
    // The machine has only a plain pointer to the asset, so the fixture owns it.
    std::unique_ptr<Platform::Graph::GraphAsset> asset;
    Platform::Graph::GraphMachine* machine = nullptr;
};

TEST_F(GraphScriptTest, ScriptsRaiseCustomEventsAndReadTheGraphsVariables) {
    Eval(
        "machine.TriggerCustomEvent('Hit', [2]);"
        "native.Platform.Graph.GraphMachine.Trigger(hero, 'Hit', [3]);");
    // Both events have run to their end when Eval returns: 2 + 3 = 5. The variable holds the
    // result of Hit, which is the running count, so it is 5 as well and not the last argument 3.
    EXPECT_EQ(gauge->hits, 5);
    EXPECT_EQ(Eval("machine.variables.GetInt('count')").asInt(), 5);
    EXPECT_EQ(Eval("machine.variables.Names().join(',')").asString(), "count");
}

TEST_F(GraphScriptTest, ScriptsWriteObjectVariablesThatGraphsRead) {
    Eval("native.Platform.Graph.ObjectVariables.Of(hero).Set('speed', 1.5)");
    // 1.5 is exact as float and as double, so no rounding shows on either side.
    EXPECT_FLOAT_EQ(Platform::Graph::ObjectVariables::Of(hero).GetFloat("speed"), 1.5f);
    EXPECT_EQ(Eval("native.Platform.Graph.ObjectVariables.Of(hero).Get('speed')").asNumber(), 1.5);
}

}  // namespace
}  // namespace GraphTests
