// A question of the callback table answered by the script layer, as the battle asks it:
// Quorvel::JsTool::GetFinalBulletAttr(emitter, bullet, "atk") called from C++ on the function
// a bundle assigned, against JS_CallFunctionValue on the same script function with the same
// arguments (two ints and a string made from the C++ text) and the result read as a float.
// Target: the callback at most 1.3x the bare call.
#include "script_host/tool/js_tool.h"

#include <benchmark/benchmark.h>
#include <js/CallAndConstruct.h>
#include <jsapi.h>

#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "gameplay/js/delegate_bridge.h"
#include "platform/assets/text_asset.h"
#include "platform/core/world.h"
#include "platform/js/env.h"
#include "platform/js/env_core.h"
#include "platform/reflect/process_registry.h"
#include "reflect/gameplay/register.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"

namespace {

constexpr const char* kBundle = R"(
    const tool = require('native').Quorvel.JsTool.ins;
    globalThis.finalBulletAttr = (eid, bid, attr) => eid * 10 + bid + attr.length;
    tool.GetFinalBulletAttr = globalThis.finalBulletAttr;
)";

JsManager* manager = nullptr;
const std::string attribute = "atk";

void CallbackTable(benchmark::State& state) {
    Quorvel::JsTool* tool = Quorvel::JsTool::ins();
    int bullet = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tool->GetFinalBulletAttr(7, bullet++ & 1023, attribute));
    }
}

void BareCall(benchmark::State& state) {
    Platform::Js::EnvCore& core = manager->JsEnv()->core();
    JSContext* cx = core.cx();
    JS::RootedObject global(cx, core.global());
    JS::RootedValue function(cx);
    JS_GetProperty(cx, global, "finalBulletAttr", &function);
    JS::RootedValueArray<3> args(cx);
    JS::RootedValue result(cx);
    int bullet = 0;
    for (auto _ : state) {
        args[0].setInt32(7);
        args[1].setInt32(bullet++ & 1023);
        JSString* text = JS_NewStringCopyN(cx, attribute.data(), attribute.size());
        if (!text) {
            state.SkipWithError("string failed");
            break;
        }
        args[2].setString(text);
        if (!JS_CallFunctionValue(cx, nullptr, function, args, &result) || !result.isNumber()) {
            state.SkipWithError("call failed");
            break;
        }
        benchmark::DoNotOptimize(static_cast<float>(result.toNumber()));
    }
}

BENCHMARK(CallbackTable);
BENCHMARK(BareCall);

}  // namespace

int main(int argc, char** argv) {
    Bench::InitializeInterleaved(argc, argv);
    Platform::Reflect::Generated::gameplay::RegisterGeneratedTypes(
        Platform::Reflect::ProcessRegistry());
    GamePlay::Js::DelegateBridge::Initialize();

    Platform::World world;
    Platform::TextAsset bundle("Bundle.js", kBundle);
    JsSettings settings;
    settings.jsList.push_back({"Bundle.js", &bundle});
    settings.OnAfterLoad();
    manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
        [&](JsManager& m) { m.JsSettings = &settings; });
    manager->CreateJSEnv();

    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Bench::PrintRatio(reporter, "callback table", "CallbackTable", "BareCall", 1, 1.3);
    manager->Dispose();
    benchmark::Shutdown();
    return 0;
}
