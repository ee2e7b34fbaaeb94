// Common::Event::Event<int>::Trigger with 1, 8 and 64 listeners against a plain loop over a
// std::vector of std::function<void(int)> doing the same work. Target: at most 1.5x the loop.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/event/event.h"

namespace {

// Both benchmarks' listeners add to this variable. As a global it needs no capture, so the lambdas
// carry no state and the two sides do equal work per listener.
int64_t total = 0;

void EventTrigger(benchmark::State& state) {
    Common::Event::Event<int> event;
    for (int64_t i = 0; i < state.range(0); ++i) {
        event.AddListener([](int value) { total += value; });
    }
    int value = 0;
    for (auto _ : state) {
        // The mask makes the argument cycle through 0 to 7, so it isn't a constant the compiler
        // could fold.
        event.Trigger(value++ & 7);
    }
    benchmark::DoNotOptimize(total);
}

void PlainLoop(benchmark::State& state) {
    std::vector<std::function<void(int)>> listeners;
    for (int64_t i = 0; i < state.range(0); ++i) {
        listeners.emplace_back([](int value) { total += value; });
    }
    int value = 0;
    for (auto _ : state) {
        // Computed once per round, so every listener gets the same value, just as one Trigger call
        // passes one value.
        int argument = value++ & 7;
        for (const auto& listener : listeners) {
            listener(argument);
        }
    }
    benchmark::DoNotOptimize(total);
}

BENCHMARK(EventTrigger)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(PlainLoop)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
    Bench::InitializeInterleaved(argc, argv);
    Bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings must match the Arg values registered above: Arg(8) yields the names
    // "EventTrigger/8" and "PlainLoop/8".
    for (const char* listeners : {"1", "8", "64"}) {
        Bench::PrintRatio(reporter, (std::string("trigger, ") + listeners + " listeners").c_str(),
                          std::string("EventTrigger/") + listeners,
                          std::string("PlainLoop/") + listeners, 1, 1.5);
    }
    benchmark::Shutdown();
}
