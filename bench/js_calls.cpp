// Calls across the script boundary, each next to a bare engine call of the same shape (two
// numbers in, one out), in the same run:
//   C++ → script: a Platform::Function made from a script function, against
//                 JS_CallFunctionValue on the same function;
//   script → C++: a script loop calling a C++ function exposed through Env::NewFunction,
//                 against the same loop calling a bare JSNative;
//   wrapped:      a script loop calling a method of a registry-wrapped class (calc.Add(s, i)),
//                 against the same loop calling a bare JSNative as a method of a plain object.
// The ratios are printed at the end; targets: at most 1.3×, 2× and 2× the bare calls.
#include <benchmark/benchmark.h>
#include <js/CallAndConstruct.h>
#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/js/builtin_modules.h"
#include "platform/js/env.h"
#include "platform/js/wrap/bind_registry.h"
#include "platform/reflect/bind.h"
#include "platform/reflect/registry.h"

namespace {

using Platform::Js::Env;
using Platform::Js::ScriptFunction;

// Calls made by one run of a script loop. Entering the loop from C++ crosses the boundary once per
// 1000 inner calls, so that entry hardly shows in the result.
constexpr int kLoopCalls = 1000;

// Serves the built-in modules and nothing else.
class BuiltinsOnly : public Platform::Js::Loader {
  public:
    bool FileExists(const std::string& path) override { return path.starts_with("jsbuiltin/"); }
    // The module name is the path without its last four characters, so "jsbuiltin/x.txt" is looked
    // up as "jsbuiltin/x"; paths need a suffix of that length. The name is also returned through
    // debugPath, and an unknown module gives an empty text.
    std::string ReadFile(const std::string& path, std::string& debugPath) override {
        debugPath = path.substr(0, path.size() - 4);
        return std::string(Platform::Js::BuiltinModuleText(debugPath).value_or(""));
    }
    void Close() override {}
};

// Points to the Env local to main, which sets it before Setup and keeps it alive until the
// benchmarks have run.
Env* env = nullptr;

// The bare native used by both script-side baselines, as a global function and as a method of a
// plain object.
bool BareAdd(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // get() yields undefined for a missing argument, so this check also covers calls with fewer
    // than two and makes the indexing below valid. Returning false with no exception pending ends
    // the script instead of throwing something it could catch.
    if (!args.get(0).isNumber() || !args.get(1).isNumber()) {
        return false;
    }
    args.rval().setNumber(args[0].toNumber() + args[1].toNumber());
    return true;
}

class Calculator {
  public:
    // The same addition as BareAdd, so that the two loops differ in how the call gets here and not
    // in the work done.
    double Add(double a, double b) const { return a + b; }
};

// Calculator registered as the generated code registers a class (tools/reflect/templates.py).
const Platform::Reflect::Registry& BenchTypes() {
    using namespace Platform::Reflect;
    // Allocated once and never deleted, so references to the registry and its types hold until the
    // process ends.
    static Registry* registry = [] {
        auto* made = new Registry();
        // The script in Setup reaches this class as native.Bench.Calculator; a change of name has
        // to be made there too.
        TypeInfo info = NewType<Calculator>("Bench::Calculator", "Bench.Calculator", "Calculator",
                                            TypeCategory::Class);
        // The script creates its calculator with new and no arguments, which needs a default
        // constructor registered here.
        info.constructors = DefaultConstructors<Calculator>();
        info.operations.push_back(Operation{
            "Add",
            {Overload{{Parameter{"a", &TypeOf<double>()}, Parameter{"b", &TypeOf<double>()}},
                      &TypeOf<double>(),
                      [](void* self, const Arguments& args, Sink& out) {
                          // The count is checked before arguments 0 and 1 are read.
                          ExpectCount(args, 2);
                          Return(out, [&]() -> decltype(auto) {
                              return static_cast<Calculator*>(self)->Add(Arg<double>(args, 0),
                                                                         Arg<double>(args, 1));
                          });
                      }}}});
        made->Add(std::move(info));
        return made;
    }();
    return *registry;
}

// Has to run after BindRegistry, because the script constructs a registered class at once, and
// before the benchmarks, which fetch these globals by name.
void Setup() {
    env->Global().Set("add", env->NewFunction<double(double, double)>(
                                    "add", [](double a, double b) { return a + b; })
                                 .ToValue());
    Platform::Js::EnvCore& core = env->core();
    JS::RootedObject global(core.cx(), core.global());
    // Defined straight through the engine's API, so calls to bareAdd go through none of the
    // binding's code.
    JS_DefineFunction(core.cx(), global, "bareAdd", &BareAdd, 2, 0);
    // The loops are alike except for the callee, so their times differ only by the cost of the
    // call. Each returns its sum, 499500 for n = 1000, which keeps the additions in use.
    env->Eval(R"(
        globalThis.sum = (a, b) => a + b;
        globalThis.loopBinding = function (n) {
            let s = 0;
            for (let i = 0; i < n; i++) s = add(s, i);
            return s;
        };
        globalThis.loopBare = function (n) {
            let s = 0;
            for (let i = 0; i < n; i++) s = bareAdd(s, i);
            return s;
        };
        const calc = new native.Bench.Calculator();
        const bareCalc = {Add: bareAdd};
        globalThis.loopWrapped = function (n) {
            let s = 0;
            for (let i = 0; i < n; i++) s = calc.Add(s, i);
            return s;
        };
        globalThis.loopBareMethod = function (n) {
            let s = 0;
            for (let i = 0; i < n; i++) s = bareCalc.Add(s, i);
            return s;
        };
    )",
              "bench.js");
}

void CppToScriptBare(benchmark::State& state) {
    Platform::Js::EnvCore& core = env->core();
    JSContext* cx = core.cx();
    // Rooted, because the engine's garbage collector may run during a call and move or free what
    // it can't see from C++.
    JS::RootedValue function(cx);
    JS::RootedObject global(cx, core.global());
    JS_GetProperty(cx, global, "sum", &function);
    JS::RootedValueArray<2> args(cx);
    JS::RootedValue result(cx);
    double i = 0;
    for (auto _ : state) {
        args[0].setNumber(i);
        args[1].setNumber(2.0);
        // The null object means no "this" is passed; sum is an arrow function and doesn't use one.
        if (!JS_CallFunctionValue(cx, nullptr, function, args, &result)) {
            state.SkipWithError("call failed");
        }
        benchmark::DoNotOptimize(result.toNumber());
        i += 1;
    }
}

void CppToScriptBinding(benchmark::State& state) {
    // Lookup and conversion to a typed function happen once, before timing, so the loop measures
    // only the call.
    Platform::Function<double(double, double)> sum =
        ScriptFunction::FromValue(env->Global().Get("sum")).As<double(double, double)>();
    double i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sum(i, 2.0));
        i += 1;
    }
}

// One iteration is one run of the named script loop, so its time covers kLoopCalls boundary calls.
// The items count turns that into a rate per single call.
void ScriptLoop(benchmark::State& state, const char* loop) {
    ScriptFunction function = ScriptFunction::FromValue(env->Global().Get(loop));
    for (auto _ : state) {
        benchmark::DoNotOptimize(function.Call<double>(kLoopCalls));
    }
    state.SetItemsProcessed(state.iterations() * kLoopCalls);
}

void ScriptToCppBare(benchmark::State& state) {
    ScriptLoop(state, "loopBare");
}

void ScriptToCppBinding(benchmark::State& state) {
    ScriptLoop(state, "loopBinding");
}

void WrappedBare(benchmark::State& state) {
    ScriptLoop(state, "loopBareMethod");
}

void WrappedOperation(benchmark::State& state) {
    ScriptLoop(state, "loopWrapped");
}

BENCHMARK(CppToScriptBare);
BENCHMARK(CppToScriptBinding);
BENCHMARK(ScriptToCppBare);
BENCHMARK(ScriptToCppBinding);
BENCHMARK(WrappedBare);
BENCHMARK(WrappedOperation);

}  // namespace

int main(int argc, char** argv) {
    Bench::InitializeInterleaved(argc, argv);
    Env environment(std::make_unique<BuiltinsOnly>());
    env = &environment;
    // The class must be bound before Setup evaluates the script that uses it.
    Platform::Js::BindRegistry(environment, BenchTypes());
    Setup();
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names are those of the functions registered above, binding first and bare call second,
    // followed by the calls per iteration and the target ratio.
    Bench::PrintRatio(reporter, "C++ -> script", "CppToScriptBinding", "CppToScriptBare", 1, 1.3);
    Bench::PrintRatio(reporter, "script -> C++", "ScriptToCppBinding", "ScriptToCppBare",
                      kLoopCalls, 2.0);
    Bench::PrintRatio(reporter, "wrapped operation", "WrappedOperation", "WrappedBare", kLoopCalls,
                      2.0);
    benchmark::Shutdown();
    return 0;
}
