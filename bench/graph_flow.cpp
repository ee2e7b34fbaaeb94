// One frame of 300 scene objects, each running a 20-unit graph on every update: named graph
// variables read and written, arithmetic, a comparison and a branch, and a field of a
// component on the object set and read by its registry name. Next to it, in the same run, the
// same world whose objects do the same operations from a C++ component: the same named
// variables and the same field, called directly. The ratio is what interpreting the graph
// costs on top of the operations themselves.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/graph/scaled_wait.h"
#include "platform/core/world.h"
#include "platform/graph/graph_asset.h"
#include "platform/graph/graph_machine.h"
#include "platform/graph/variables.h"
#include "platform/reflect/registry.h"
#include "ratio_reporter.h"
#include "reflect/common/register.h"

namespace {

constexpr int kObjects = 300;
constexpr float kFrame = 1.0f / 60.0f;

// 20 units: the update event and 19 that count, scale, sum, compare and branch.
constexpr const char* kFlow = R"({
  "variables": [{"name": "count", "type": "int"}, {"name": "total", "type": "float"},
                {"name": "level", "type": "float"}, {"name": "flag", "type": "bool"}],
  "units": [
    {"id": "update", "unit": "OnUpdate"},
    {"id": "getCount", "unit": "GetVariable", "name": "count"},
    {"id": "inc", "unit": "Add", "inputs": {"b": 1}},
    {"id": "setCount", "unit": "SetVariable", "name": "count"},
    {"id": "mod", "unit": "Modulo", "inputs": {"b": 10}},
    {"id": "toScale", "unit": "Multiply", "inputs": {"b": 0.1}},
    {"id": "setScale", "unit": "SetMember", "type": "Common::GraphFunc::ScaledWait",
     "member": "scale"},
    {"id": "getScale", "unit": "GetMember", "type": "Common::GraphFunc::ScaledWait",
     "member": "scale"},
    {"id": "getTotal", "unit": "GetVariable", "name": "total"},
    {"id": "sum", "unit": "Add"},
    {"id": "setTotal", "unit": "SetVariable", "name": "total"},
    {"id": "big", "unit": "Greater", "inputs": {"b": 100}},
    {"id": "branch", "unit": "Branch"},
    {"id": "reset", "unit": "SetVariable", "name": "total", "inputs": {"value": 0}},
    {"id": "getLevel", "unit": "GetVariable", "name": "level"},
    {"id": "addDt", "unit": "Add"},
    {"id": "setLevel", "unit": "SetVariable", "name": "level"},
    {"id": "less", "unit": "Less", "inputs": {"b": 1}},
    {"id": "not", "unit": "Not"},
    {"id": "setFlag", "unit": "SetVariable", "name": "flag"}
  ],
  "flow": [["update.trigger", "setCount.enter"], ["setCount.exit", "setScale.enter"],
           ["setScale.exit", "setTotal.enter"], ["setTotal.exit", "branch.enter"],
           ["branch.true", "reset.enter"], ["reset.exit", "setLevel.enter"],
           ["branch.false", "setLevel.enter"], ["setLevel.exit", "setFlag.enter"]],
  "data": [["getCount.value", "inc.a"], ["inc.result", "setCount.value"],
           ["setCount.value", "mod.a"], ["mod.result", "toScale.a"],
           ["toScale.result", "setScale.value"], ["getTotal.value", "sum.a"],
           ["getScale.value", "sum.b"], ["sum.result", "setTotal.value"],
           ["setTotal.value", "big.a"], ["big.result", "branch.condition"],
           ["getLevel.value", "addDt.a"], ["update.deltaTime", "addDt.b"],
           ["addDt.result", "setLevel.value"], ["setLevel.value", "less.a"],
           ["less.result", "not.a"], ["not.result", "setFlag.value"]]
})";

const Platform::Reflect::Registry& Types() {
    static auto* registry = [] {
        auto* made = new Platform::Reflect::Registry();
        Platform::Reflect::Generated::common::RegisterGeneratedTypes(*made);
        return made;
    }();
    return *registry;
}

// The graph's operations written in C++, on the same kind of variables and field.
class DirectFlow : public Platform::Component {
  public:
    void OnCreate() override {
        wait = entity().GetComponent<Common::GraphFunc::ScaledWait>();
        using Platform::Graph::VariableType;
        variables.Declare("count", VariableType::Int, 0);
        variables.Declare("total", VariableType::Float, 0.0);
        variables.Declare("level", VariableType::Float, 0.0);
        variables.Declare("flag", VariableType::Bool, false);
    }
    void OnUpdate(float deltaTime) override {
        int count = variables.GetInt("count") + 1;
        variables.Set("count", count);
        wait->scale = static_cast<float>(count % 10) * 0.1f;
        float total = variables.GetFloat("total") + wait->scale;
        variables.Set("total", total);
        if (total > 100) {
            variables.Set("total", 0.0f);
        }
        float level = variables.GetFloat("level") + deltaTime;
        variables.Set("level", level);
        variables.Set("flag", !(level < 1));
    }

    Common::GraphFunc::ScaledWait* wait = nullptr;
    Platform::Graph::Variables variables;
};

struct Scene {
    explicit Scene(bool graphs) {
        world.MakeCurrent();
        if (graphs) {
            asset = Platform::Graph::GraphAsset::Read("Flow", kFlow, "Flow", Types());
        }
        for (int i = 0; i < kObjects; ++i) {
            Platform::Entity* object = world.CreateEntity("object");
            // Its field is what the flow sets and reads; it runs no waits of its own.
            object->AddComponent<Common::GraphFunc::ScaledWait>();
            if (graphs) {
                object->AddComponent<Platform::Graph::GraphMachine>(
                    [&](Platform::Graph::GraphMachine& m) { m.graph = asset.get(); });
            } else {
                object->AddComponent<DirectFlow>();
            }
        }
        world.Tick(kFrame);
    }
    std::unique_ptr<Platform::Graph::GraphAsset> asset;
    Platform::World world;
};

void BM_GraphFrame(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) {
        scene.world.Tick(kFrame);
    }
}

void BM_DirectFrame(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) {
        scene.world.Tick(kFrame);
    }
}

BENCHMARK(BM_GraphFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    Bench::InitializeInterleaved(argc, argv);
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Bench::PrintRatio(reporter, "20-unit flow on one of 300 objects, per frame,", "BM_GraphFrame",
                      "BM_DirectFrame", kObjects, 3.0);
    benchmark::Shutdown();
    return 0;
}
